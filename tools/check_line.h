// One line of a CRC list, in the form "crc --brief" writes and "crc --check"
// reads: four hexadecimal digits (either case), a blank, a blank or '*',
// then the name; a line starting with a backslash holds an escaped name.
#ifndef VEKIMAGER_TOOLS_CHECK_LINE_H
#define VEKIMAGER_TOOLS_CHECK_LINE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CheckLine {
    uint16_t crc;
    std::string name;  // unescaped; never empty, never holds a NUL byte
    bool escaped;      // the line started with a backslash
};

// LINE is one line of a list without its line feed; one carriage return at
// its end is dropped first (lists written on DOS). Nothing when the line is
// not of the form above ("improperly formatted"). Reads only LINE's bytes.
std::optional<CheckLine> parse_check_line(std::string_view line);

#endif
