// What the tool writes instead of running a command: help, the version or a
// usage error, made from the command table. No I/O.
#ifndef VEKIMAGER_TOOLS_HELP_TEXT_H
#define VEKIMAGER_TOOLS_HELP_TEXT_H

#include <optional>
#include <string>

#include "command_line.h"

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
