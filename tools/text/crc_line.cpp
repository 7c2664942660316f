#include "crc_line.h"

#include <cstdio>

#include "escape_name.h"

std::string crc_line(uint16_t crc, std::string_view name, CrcStyle style, char end) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04x", crc);
    const bool escaped = end == '\n' && name_needs_escape(name);
    const std::string written = escaped ? escape_name(name) : std::string(name);
    std::string line = escaped ? "\\" : "";
    if (style == CrcStyle::tagged)
        line += "CRC16 (" + written + ") = " + hex;
    else
        line += hex + std::string(style == CrcStyle::binary ? " *" : "  ") + written;
    return line + end;
}
