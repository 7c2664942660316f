// The line crc writes for one file, in each of its forms, as sha1sum writes
// its own with the same options.
#ifndef VEKIMAGER_TOOLS_TEXT_CRC_LINE_H
#define VEKIMAGER_TOOLS_TEXT_CRC_LINE_H

#include <cstdint>
#include <string>
#include <string_view>

struct CrcLineForm {
    bool binary = false;  // "hhhh *NAME" rather than "hhhh  NAME"
    bool tag = false;     // "CRC16 (NAME) = hhhh"; no marker, binary or not
    bool zero = false;    // ended by a NUL rather than a line feed, NAME raw
};

// CRC as four lower-case hexadecimal digits and NAME, in FORM, with its
// terminator. Ended by a line feed, a NAME holding a backslash, a line feed
// or a carriage return is escaped and the line starts with a backslash (see
// escape_name.h); ended by a NUL, NAME is written as it is.
std::string crc_line(uint16_t crc, std::string_view name, const CrcLineForm &form);

#endif
