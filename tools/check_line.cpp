/*
 * Trims a list line at both ends, tests its fixed columns, and only then converts the digits and
 * takes the rest as the name, unescaped if a backslash led the line. A line of the wrong shape
 * thus gives nothing, never a partial result.
 */
#include "check_line.h"

#include <charconv>

#include "escape_name.h"

std::optional<CheckLine> parse_check_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);

    // "hhhh" then " " then " " (text) or "*" (binary), then a name.
    constexpr size_t kDigits = 4;
    // The 3 is the two separator bytes and at least one byte of name. The size is tested first, so
    // the indexing stays inside the line.
    if (line.size() < kDigits + 3 || line[kDigits] != ' ' || (line[kDigits + 1] != ' ' && line[kDigits + 1] != '*'))
        return std::nullopt;
    for (size_t i = 0; i < kDigits; ++i) {
        // from_chars alone would take a sign or fewer digits.
        const char c = line[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return std::nullopt;
    }
    uint16_t crc = 0;
    // No error check is needed: four hexadecimal digits give at most ffff, which fits.
    std::from_chars(line.data(), line.data() + kDigits, crc, 16);

    const std::string_view name = line.substr(kDigits + 2);
    if (!escaped)
        return CheckLine{crc, std::string(name), false};
    std::optional<std::string> plain = unescape_name(name);
    if (!plain)
        return std::nullopt;
    return CheckLine{crc, std::move(*plain), true};
}
