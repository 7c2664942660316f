// Running items one at a time, each failing alone, and the lines of a
// stream: what every subcommand runs its items through.
#ifndef VEKIMAGER_TOOLS_ITEMS_H
#define VEKIMAGER_TOOLS_ITEMS_H

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output.h"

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
// item fail with the exception's reason, ITEM written in the message as
// NAMED writes it (quote_name for a file or list, shown otherwise). False
// when the item failed.
bool guard_item(Output &out, std::string_view item, std::string (*named)(std::string_view),
                const std::function<bool()> &each);

#endif
