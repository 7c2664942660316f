// Where a line read from a file ends: the one carriage return before its
// line feed (or at the end of a last line that has none) is not part of its
// text, so that a list or names saved on DOS read as they were written.
#ifndef VEKIMAGER_TOOLS_TEXT_LINE_END_H
#define VEKIMAGER_TOOLS_TEXT_LINE_END_H

#include <string_view>

// LINE, without its line feed, less that carriage return.
inline std::string_view line_text(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

#endif
