// The item loop every subcommand runs: items one at a time, each failing
// alone, its lines sent when it ends.
#ifndef VEKIMAGER_TOOLS_ITEMS_H
#define VEKIMAGER_TOOLS_ITEMS_H

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Runs EACH on one item. Memory running out in it fails the item alone,
// with "NAME: Cannot allocate memory", NAME made by ITEM_NAME only then
// (making it may take memory too). Then the item's lines go out (throws
// WriteError). False when the item failed.
bool run_item(const std::function<std::string()> &item_name, const std::function<bool()> &each);

// OPERANDS, or "-" when there are none.
const std::vector<std::string_view> &operands_or_dash(const std::vector<std::string_view> &operands);
// What the operand "-" stands for (for_each_operand's DASH_IS_LINES).
inline constexpr bool kDashIsLines = true;   // each line of standard input, an item
inline constexpr bool kDashIsStdin = false;  // standard input itself, one item

// Runs EACH on every operand ("-" when there are none), each one item of
// run_item, named in messages by NAME_IN_MESSAGE. With DASH_IS_LINES, "-" is
// instead each line of standard input, an item of for_each_line, its text as
// line_end.h says. Returns 0, or 1 when any item or a read of stdin failed.
int for_each_operand(const std::vector<std::string_view> &operands, std::string (*name_in_message)(std::string_view),
                     bool dash_is_lines, const std::function<bool(std::string_view)> &each);

// Runs EACH on every line of IN (without its line feed) with its number
// from 1, each line an item; a last line with no line feed still counts.
// Memory grows with the longest line only; a line too long for memory, or
// one for which EACH runs out of it, fails alone as "WHERE: N: REASON".
// FAILED is set when any line failed. Returns 0, or the errno of a read that
// failed and ended the lines.
// "WHERE: N: REASON" for line N, built on the stack: there may be no heap left.
void complain_line(std::string_view where, unsigned long number, int error);

int for_each_line(std::FILE *in, std::string_view where, bool &failed,
                  const std::function<bool(std::string_view, unsigned long)> &each);

#endif
