// The subcommands. Each handles its items one by one: a failed item is named
// on stderr and the rest still run. Each returns 0, or 1 if any item failed.
#ifndef VEKIMAGER_TOOLS_COMMANDS_H
#define VEKIMAGER_TOOLS_COMMANDS_H

#include <string>
#include <vector>

#include "crc_line.h"
#include "output.h"
#include "program.h"

struct CheckOptions {
    bool quiet = false;
    bool status = false;
    bool strict = false;
    bool warn = false;
    bool ignore_missing = false;
};

int run_size(Output &out, bool brief, const std::vector<std::string> &names);
int run_crc(Output &out, const CrcLineForm &form, std::vector<std::string> files);
int run_check(Output &out, const CheckOptions &options, std::vector<std::string> lists);
int run_time(Output &out, bool brief);
int run_hash(Output &out, const std::vector<std::string> &numbers);

#endif
