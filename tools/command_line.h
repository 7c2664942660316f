// The command line as one value: a command to run (subcommand, options,
// items), or what the tool says instead (help, the version, a usage error).
// Reading and writing it back do no I/O.
#ifndef VEKIMAGER_TOOLS_COMMAND_LINE_H
#define VEKIMAGER_TOOLS_COMMAND_LINE_H

#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class Subcommand { size, crc, time, hash };

// The options a command can carry, one bit each.
enum Flag : unsigned {
    kBrief = 1u << 0,
    kCheck = 1u << 1,
    kQuiet = 1u << 2,
    kStatus = 1u << 3,
    kStrict = 1u << 4,
    kWarn = 1u << 5,
    kIgnoreMissing = 1u << 6,
    kTag = 1u << 7,
    kZero = 1u << 8,
    kBinary = 1u << 9,
    kText = 1u << 10,
};

struct Command {
    Subcommand subcommand = Subcommand::size;
    unsigned flags = 0;  // Flag bits
    std::vector<std::string> items;

    bool has(Flag flag) const { return (flags & flag) != 0; }
};

struct Help {
    std::optional<Subcommand> of;  // nothing: the tool's own help
};

struct Version {};

struct UsageError {
    std::optional<Subcommand> in;  // nothing: before any subcommand
    std::string message;           // one line, control bytes escaped
};

using CommandLine = std::variant<Command, Help, Version, UsageError>;

// Reads ARGV[1] to ARGV[ARGC - 1] with getopt_long, as GNU tools do: the
// tool's options up to the subcommand, then the subcommand's, mixed with
// its items in their order until "--" (with POSIXLY_CORRECT, until the
// first item). Unambiguous abbreviations of long options are accepted.
// Only hash takes a word starting with "-" and a digit as an item. Uses
// getopt_long's globals: one reading at a time.
CommandLine read_command_line(int argc, char *const argv[], bool posixly_correct);

#endif
