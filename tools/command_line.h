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

bool operator==(const Command &a, const Command &b);
bool operator==(const Help &a, const Help &b);
bool operator==(const Version &a, const Version &b);
bool operator==(const UsageError &a, const UsageError &b);

// Reads ARGV[1] to ARGV[ARGC - 1] with getopt_long, as GNU tools do: the
// tool's options up to the subcommand, then the subcommand's, mixed with
// its items in their order until "--" (with POSIXLY_CORRECT, until the
// first item). Unambiguous abbreviations of long options are accepted.
// Only hash takes a word starting with "-" and a digit as an item. Uses
// getopt_long's globals: one reading at a time.
CommandLine read_command_line(int argc, char *const argv[], bool posixly_correct);

// COMMAND as the words that read back as it, program name first.
std::vector<std::string> command_words(const Command &command);

// What the tool writes instead of running a command.
struct Reply {
    std::string text;
    bool on_stderr = false;
    int status = 0;
};

// The help or the version (stdout, status 0), or a usage error: the message
// and the usage of the subcommand it is in, or the tool's (stderr, status 2).
// Nothing for a command.
std::optional<Reply> reply_without_running(const CommandLine &line);

#endif
