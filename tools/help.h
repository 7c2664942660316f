// The texts the tool writes instead of running a command: each syntax's
// text, with its option table's rows in a column. No I/O.
#ifndef VEKIMAGER_TOOLS_HELP_H
#define VEKIMAGER_TOOLS_HELP_H

#include <optional>
#include <string>

#include "command_line.h"

// The help of one subcommand, or with nothing the tool's own.
std::string help_text(std::optional<Subcommand> subcommand);
std::string version_text();
// The message, then which help to read: the subcommand's it is in, or the tool's.
std::string usage_error_text(const UsageError &error);

#endif
