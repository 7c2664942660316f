// The line crc writes for one file, in each of its forms, as sha1sum writes
// its own with the same options.
#ifndef VEKIMAGER_TOOLS_TEXT_CRC_LINE_H
#define VEKIMAGER_TOOLS_TEXT_CRC_LINE_H

#include <cstdint>
#include <string>
#include <string_view>

enum class CrcStyle {
    text,    // "hhhh  NAME"
    binary,  // "hhhh *NAME"
    tagged,  // "CRC16 (NAME) = hhhh"
};

// CRC as four lower-case hexadecimal digits and NAME, in STYLE, ended by
// END. Ended by a line feed, a NAME holding a backslash, a line feed or a
// carriage return is escaped and the line starts with a backslash (see
// escape_name.h); ended by a NUL, NAME is written as it is. The line
// replaces what LINE held and is returned as a view of it: LINE kept from
// one file to the next allocates only for a line longer than any before.
std::string_view crc_line(uint16_t crc, std::string_view name, CrcStyle style, char end, std::string &line);

#endif
