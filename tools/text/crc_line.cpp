#include "crc_line.h"

#include "escape_name.h"

std::string_view crc_line(uint16_t crc, std::string_view name, CrcStyle style, char end, std::string &line) {
    static const char kHex[] = "0123456789abcdef";
    const char hex[] = {kHex[crc >> 12], kHex[(crc >> 8) & 15], kHex[(crc >> 4) & 15], kHex[crc & 15]};
    const std::string_view digits(hex, sizeof hex);
    const bool escaped = end == '\n' && name_needs_escape(name);
    line.clear();
    if (escaped)
        line += '\\';
    if (style == CrcStyle::tagged)
        line += "CRC16 (";
    else
        line.append(digits).append(style == CrcStyle::binary ? " *" : "  ");
    if (escaped)
        append_escaped(line, name);
    else
        line += name;
    if (style == CrcStyle::tagged)
        line.append(") = ").append(digits);
    line += end;
    return line;
}
