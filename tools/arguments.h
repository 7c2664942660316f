// The command line as the tool reads it, before CLI11 does: what CLI11
// would take differently from a Unix tool is settled here.
#ifndef VEKIMAGER_TOOLS_ARGUMENTS_H
#define VEKIMAGER_TOOLS_ARGUMENTS_H

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

struct Arguments {
    // For CLI11: the program name, the options and the items before the
    // subcommand's "--".
    std::vector<const char *> parsed;
    // The words after the subcommand's "--": items, whatever they hold
    // (CLI11 refuses a "--" once it has taken an item).
    std::vector<std::string> items;
    // A usage error found here, and the subcommand it is in (null: the
    // tool's own options).
    std::optional<std::string> error;
    const CLI::App *error_in = nullptr;
};

// Splits ARGV for APP, whose options all are flags. Also refused here, where
// CLI11 would accept them: a flag given a value ("--brief=0" would mean no
// --brief), and a group of short flags holding an unknown letter ("-hx"
// would show the help). A "--" just before the subcommand's name is
// dropped, so that "-- size a" is "size a". Only hash takes "-1" as an item
// (a negative number) without a "--".
Arguments split_arguments(const CLI::App &app, int argc, char **argv);

#endif
