// The subcommands. Each handles its items one by one: a failed item is named
// on stderr and the rest still run. Each returns 0, or 1 if any item failed.
#ifndef VEKIMAGER_TOOLS_COMMANDS_H
#define VEKIMAGER_TOOLS_COMMANDS_H

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output.h"

constexpr int kExitItemFailed = 1;
constexpr int kExitUsage = 2;

struct CheckOptions {
    bool quiet = false;
    bool status = false;
    bool strict = false;
    bool warn = false;
    bool ignore_missing = false;
};

int run_size(Output &out, bool brief, const std::vector<std::string> &names);
int run_crc(Output &out, std::vector<std::string> files);
int run_check(Output &out, const CheckOptions &options, std::vector<std::string> lists);
int run_time(Output &out, bool brief);
int run_hash(Output &out, const std::vector<std::string> &numbers);

// Runs EACH on every argument in turn, "-" standing for the lines of standard
// input; a failing item (EACH returns false, or throws) does not stop the
// others. Returns 0, or 1 if any item or the reading of stdin failed.
int for_each_item(Output &out, const std::vector<std::string> &args,
                  const std::function<bool(std::string_view)> &each);

// Runs EACH on every line of IN (without its line feed) with its number,
// from 1. A line too long for memory is named on stderr as "WHERE: N:
// REASON" and skipped, with LINES_LOST set, and so is one for which EACH
// runs out of memory (std::bad_alloc); the lines after it go on.
// Returns 0, or the errno of a read that failed and ended the lines.
int for_each_line(Output &out, std::FILE *in, std::string_view where, bool &lines_lost,
                   const std::function<void(std::string_view, unsigned long)> &each);

// Runs EACH on ITEM; an exception from it (no memory, above all) makes the
// item fail with the exception's reason. False when the item failed.
bool guard_item(Output &out, std::string_view item, const std::function<bool()> &each);

#endif
