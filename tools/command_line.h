// The command line as one value: a command to run, or what the tool says
// instead (help, the version, a usage error). Reading it does no I/O.
#ifndef VEKIMAGER_TOOLS_COMMAND_LINE_H
#define VEKIMAGER_TOOLS_COMMAND_LINE_H

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "options.h"

struct Command {
    Subcommand subcommand = Subcommand::size;
    unsigned options = 0;  // Option bits
    unsigned jobs = 0;     // -j N; 0 when not given
    std::vector<std::string_view> operands;  // into argv, which outlives the run

    bool has(Option option) const { return (options & option) != 0; }
};

struct Help {
    std::optional<Subcommand> subcommand;  // nothing: the tool's own help
};

struct Version {};

struct UsageError {
    std::optional<Subcommand> subcommand;  // nothing: before any subcommand
    std::string message;                   // one line, control bytes escaped
};

using CommandLine = std::variant<Command, Help, Version, UsageError>;

// Reads ARGV[1] to ARGV[ARGC - 1] with getopt_long, as GNU tools do: the
// tool's options up to the subcommand, then the subcommand's, mixed with
// its operands in their order until "--" (with POSIXLY_CORRECT, until the
// first operand). Unambiguous abbreviations of long options are accepted.
// Only hash takes a word starting with "-" and a digit as an operand. Uses
// getopt_long's globals: one reading at a time.
CommandLine read_command_line(int argc, char *const argv[], bool posixly_correct);

#endif
