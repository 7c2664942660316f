// What the command line may hold: the options as one table, which the reader
// and the help's option list are made from, and each syntax's usage lines and
// notes as the help shows them.
#ifndef VEKIMAGER_TOOLS_OPTIONS_H
#define VEKIMAGER_TOOLS_OPTIONS_H

#include <optional>
#include <vector>

enum class Subcommand { size, crc, time, hash };

// The most threads -j takes.
constexpr unsigned kMaxJobs = 1024;

// One bit each. Help and version end the reading instead of being kept.
enum Option : unsigned {
    kBrief = 1u << 0,
    kCheck = 1u << 1,
    kQuiet = 1u << 2,
    kStatus = 1u << 3,
    kStrict = 1u << 4,
    kWarn = 1u << 5,
    kIgnoreMissing = 1u << 6,
    kBinary = 1u << 7,
    kText = 1u << 8,
    kTag = 1u << 9,
    kZero = 1u << 10,
    kHelp = 1u << 11,
    kVersion = 1u << 12,
    kJobs = 1u << 13,  // its value is Command::jobs
};

struct OptionRow {
    Option option;
    const char *name;  // the long name, without "--"
    char short_name;   // or 0
    const char *help;
    unsigned overrides = 0;  // options it turns off: of such a group the last given wins
    unsigned needs = 0;      // an option without which it is a usage error
    unsigned refuses = 0;    // options with any of which it is a usage error
    const char *value = nullptr;  // the name of the value it takes, or none

    constexpr OptionRow overriding(unsigned options) const { return with(&OptionRow::overrides, options); }
    constexpr OptionRow needing(unsigned options) const { return with(&OptionRow::needs, options); }
    constexpr OptionRow refusing(unsigned options) const { return with(&OptionRow::refuses, options); }
    constexpr OptionRow taking(const char *name) const {
        OptionRow row = *this;
        row.value = name;
        return row;
    }

private:
    constexpr OptionRow with(unsigned OptionRow::*field, unsigned options) const {
        OptionRow row = *this;
        row.*field = options;
        return row;
    }
};

// The tool before its subcommand, or one subcommand.
struct Syntax {
    std::optional<Subcommand> subcommand;  // nothing for the tool's own
    const char *name;         // the subcommand's; null for the tool's own
    const char *description;  // the help's line after its usage lines
    // Its usage lines, each starting with "  or:  " (where the help's first
    // says "Usage: ", as GNU tools write them); the tool's own help shows
    // every subcommand's, then its own.
    const char *usage;
    const char *operand;      // "NAME" for NAME..., null when it takes none
    bool operand_required;
    const char *operand_help;
    bool negative_numbers;  // "-" and a digit start an operand, not options
    std::vector<OptionRow> options;
    const char *notes = "";  // the help's lines after the options
};

const Syntax &tool_syntax();
// Every subcommand's, in the help's order; each names its Subcommand.
const std::vector<Syntax> &subcommand_syntaxes();
// The one that names SUBCOMMAND: every Subcommand the command line gives
// comes from one of them.
const Syntax &syntax_of(Subcommand subcommand);

#endif
