#include "crc_line.h"

#include <cstdio>

#include "escape_name.h"

std::string crc_line(uint16_t crc, std::string_view name, const CrcLineForm &form) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04x", crc);
    const bool escaped = !form.zero && name_needs_escape(name);
    const std::string written = escaped ? escape_name(name) : std::string(name);
    std::string line = escaped ? "\\" : "";
    if (form.tag)
        line += "CRC16 (" + written + ") = " + hex;
    else
        line += hex + std::string(form.binary ? " *" : "  ") + written;
    line += form.zero ? '\0' : '\n';
    return line;
}
