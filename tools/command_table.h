// What the command line may hold, as tables: the reader, the help and the
// usage errors are all made from them. An option is one row.
#ifndef VEKIMAGER_TOOLS_COMMAND_TABLE_H
#define VEKIMAGER_TOOLS_COMMAND_TABLE_H

#include <optional>
#include <vector>

#include "command_line.h"

// Past the Flag bits: options that end the reading instead of being kept.
inline constexpr unsigned kHelp = 1u << 30;
inline constexpr unsigned kVersion = 1u << 31;

struct OptionRule {
    const char *name;  // the long name, without "--"
    char letter;       // the short name, or 0
    unsigned sets;     // a Flag, kHelp or kVersion
    unsigned clears;   // flags it turns off: of such a group the last given wins
    unsigned needs;    // a flag without which it is a usage error, or 0
    unsigned refuses;  // flags with any of which it is a usage error, or 0
    const char *help;
};

// The tool before its subcommand, or one subcommand.
struct Context {
    std::optional<Subcommand> id;  // nothing: the tool's own
    const char *name;              // the subcommand's name; null for the tool
    const char *description;       // the help's first line
    // The usage lines, each after "usage: PROGRAM ": a line feed in one
    // continues it, under its second word.
    std::vector<const char *> usage;
    const char *items;  // "NAME" for NAME..., null when it takes none
    bool items_required;
    const char *items_help;
    bool negative_numbers;  // "-" and a digit starts an item, not options
    std::vector<OptionRule> options;
};

const Context &tool_context();
const std::vector<Context> &subcommand_contexts();
const Context &context_of(std::optional<Subcommand> id);

#endif
