#include "crc_line.h"

#include <algorithm>

#include "escape_name.h"

std::string_view crc_line(uint16_t crc, std::string_view name, CrcStyle style, char end, std::string &line) {
    static const char kHex[] = "0123456789abcdef";
    const char hex[] = {kHex[crc >> 12], kHex[(crc >> 8) & 15], kHex[(crc >> 4) & 15], kHex[crc & 15]};
    const size_t name_size = end == '\n' ? escaped_size(name) : name.size();
    const bool escaped = name_size != name.size();
    // The line's own size ("\CRC16 (" NAME ") = " HHHH END at the most), then
    // the line written in place: no appends, each checking the room, and a
    // line as long as the last fills no bytes.
    line.resize(escaped + (style == CrcStyle::tagged ? 15 : 6) + name_size + 1);
    char *to = line.data();
    if (escaped)
        *to++ = '\\';
    if (style == CrcStyle::tagged) {
        to = std::copy_n("CRC16 (", 7, to);
    } else {
        to = std::copy_n(hex, 4, to);
        *to++ = ' ';
        *to++ = style == CrcStyle::binary ? '*' : ' ';
    }
    to = escaped ? escape_name_to(name, to) : std::copy(name.begin(), name.end(), to);
    if (style == CrcStyle::tagged)
        to = std::copy_n(hex, 4, std::copy_n(") = ", 4, to));
    *to = end;
    return line;
}
