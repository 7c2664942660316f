// The subcommands. Each runs its items one by one: a failed item is named on
// stderr and the rest still run. Each returns 0, or 1 if any item failed.
#ifndef VEKIMAGER_TOOLS_COMMANDS_H
#define VEKIMAGER_TOOLS_COMMANDS_H

#include "command_line.h"
#include "workers.h"

int run_size(const Command &command);
int run_crc(const Command &command);
int run_check(const Command &command, Workers &workers);  // crc --check
int run_time(const Command &command);
int run_hash(const Command &command);

#endif
