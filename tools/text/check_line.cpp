#include "check_line.h"

#include <charconv>

#include "escape_name.h"
#include "line_end.h"

namespace {

constexpr size_t kDigits = 4;
constexpr std::string_view kTag = "CRC16";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void skip_blanks(std::string_view &text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
}

// Exactly four hexadecimal digits at TEXT's start: from_chars takes no sign
// into an unsigned type, and must have used all four.
std::optional<uint16_t> crc_digits(std::string_view text) {
    uint16_t crc = 0;
    if (text.size() < kDigits ||
        std::from_chars(text.data(), text.data() + kDigits, crc, 16).ptr != text.data() + kDigits)
        return std::nullopt;
    return crc;
}

std::optional<CheckLine> entry(uint16_t crc, std::string_view field, bool escaped) {
    // No file can be named so; opening it would open the name's first part.
    if (field.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> name = escaped ? unescape_name(field) : std::string(field);
    if (!name)
        return std::nullopt;
    return CheckLine{crc, std::move(*name)};
}

// What follows "CRC16 (": NAME, ')', blanks, '=', blanks, the digits, then
// the line's end or a NUL and anything, as sha1sum's digest check stops at a
// NUL. A ')' after that NUL ends NAME past it, and entry() refuses NAME.
std::optional<CheckLine> tagged(std::string_view rest, bool escaped) {
    const size_t close = rest.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view digest = rest.substr(close + 1);
    skip_blanks(digest);
    if (digest.empty() || digest.front() != '=')
        return std::nullopt;
    digest.remove_prefix(1);
    skip_blanks(digest);
    const std::optional<uint16_t> crc = crc_digits(digest);
    if (!crc || (digest.size() > kDigits && digest[kDigits] != '\0'))
        return std::nullopt;
    return entry(*crc, rest.substr(0, close), escaped);
}

// The library's own line, "crc is " and the CRC as printf's %d writes it:
// no sign, no leading zero, 0 to 65535.
bool is_library_crc_line(std::string_view line) {
    constexpr std::string_view kLibraryLine = "crc is ";
    if (line.substr(0, kLibraryLine.size()) != kLibraryLine)
        return false;
    const std::string_view number = line.substr(kLibraryLine.size());
    unsigned crc = 0;
    const char *end = number.data() + number.size();
    const std::from_chars_result r = std::from_chars(number.data(), end, crc);
    return r.ec == std::errc() && r.ptr == end && crc <= 0xffff && (number.size() == 1 || number.front() != '0');
}

}  // namespace

bool is_ignored_line(std::string_view line) {
    line = line_text(line);
    return line.empty() || line.front() == '#' || is_library_crc_line(line);
}

std::optional<CheckLine> parse_check_line(std::string_view line, UntaggedForm &form) {
    line = line_text(line);
    skip_blanks(line);
    const bool escaped = !line.empty() && line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);

    if (line.substr(0, kTag.size()) == kTag) {
        std::string_view rest = line.substr(kTag.size());
        if (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        if (rest.empty() || rest.front() != '(')
            return std::nullopt;
        return tagged(rest.substr(1), escaped);
    }

    // The digits, a blank or tab, then at least one byte.
    const std::optional<uint16_t> crc = crc_digits(line);
    if (!crc || line.size() < kDigits + 2 || !is_blank(line[kDigits]))
        return std::nullopt;
    std::string_view field = line.substr(kDigits + 1);
    if (field.size() == 1 || (field.front() != ' ' && field.front() != '*')) {
        if (form == UntaggedForm::two_blanks)
            return std::nullopt;
        form = UntaggedForm::one_blank;
    } else if (form != UntaggedForm::one_blank) {
        // The second byte marks text (' ') or binary ('*'): the same here.
        form = UntaggedForm::two_blanks;
        field.remove_prefix(1);
    }
    return entry(*crc, field, escaped);
}
