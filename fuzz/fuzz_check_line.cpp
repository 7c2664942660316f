// Arbitrary bytes as one line of a CRC list. The parser must read nothing
// past the line, agree with a plain model of the line's grammar, and whatever
// it accepts must carry the line's four hex digits as its CRC and a name that
// gives back the line's name field (escaped again when the line was escaped).
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "check_line.h"
#include "escape_name.h"
#include "exact_copy.h"
#include "stdout_sink.h"

namespace {

int hex_digit(char c) {
    static const char kDigits[] = "0123456789abcdef0123456789ABCDEF";
    for (int i = 0; i < 32; ++i)
        if (kDigits[i] == c)
            return i % 16;
    return -1;
}

// The escaped form's inverse, by hand: each backslash must start "\\", "\n"
// or "\r", and no raw line feed or carriage return can be in it.
std::optional<std::string> model_unescape(const std::string &field) {
    std::string name;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\n' || field[i] == '\r')
            return std::nullopt;
        if (field[i] != '\\') {
            name.push_back(field[i]);
            continue;
        }
        const char next = i + 1 < field.size() ? field[i + 1] : '\0';
        if (i + 1 == field.size() || (next != '\\' && next != 'n' && next != 'r'))
            return std::nullopt;
        name.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : '\\');
        ++i;
    }
    return name;
}

// "[\]hhhh  NAME" or "[\]hhhh *NAME", one trailing carriage return dropped;
// a NAME holding a NUL byte names no file.
std::optional<CheckLine> model(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped)
        line.erase(0, 1);
    if (line.size() < 7 || line[4] != ' ' || (line[5] != ' ' && line[5] != '*'))
        return std::nullopt;
    unsigned crc = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hex_digit(line[i]);
        if (d < 0)
            return std::nullopt;
        crc = crc * 16 + static_cast<unsigned>(d);
    }
    const std::string field = line.substr(6);
    if (field.find('\0') != std::string::npos)
        return std::nullopt;
    if (!escaped)
        return CheckLine{static_cast<uint16_t>(crc), field, false};
    std::optional<std::string> name = model_unescape(field);
    if (!name)
        return std::nullopt;
    return CheckLine{static_cast<uint16_t>(crc), *name, true};
}

std::string describe(const std::optional<CheckLine> &e) {
    if (!e)
        return "improperly formatted";
    return std::to_string(e->crc) + (e->escaped ? " escaped " : " plain ") + e->name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const ExactCopy copy(data, size);
    const std::string_view line = copy.text();

    const std::optional<CheckLine> got = parse_check_line(line);
    const std::optional<CheckLine> want = model(std::string(line));
    if (got.has_value() != want.has_value() ||
        (got && (got->crc != want->crc || got->name != want->name || got->escaped != want->escaped)))
        report_mismatch("parse_check_line", describe(want), describe(got));
    if (!got)
        return 0;

    // Checked from the line itself, apart from the model.
    std::string_view rest = line;
    if (!rest.empty() && rest.back() == '\r')
        rest.remove_suffix(1);
    if (got->escaped != (rest.front() == '\\'))
        report_mismatch("escaped flag", std::string(1, rest.front()), got->escaped ? "escaped" : "plain");
    if (got->escaped)
        rest.remove_prefix(1);
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04x", got->crc);
    for (int i = 0; i < 4; ++i)
        if (hex_digit(rest[i]) != hex_digit(digits[i]))
            report_mismatch("CRC digits", std::string(rest.substr(0, 4)), digits);
    const std::string_view field = rest.substr(6);
    const std::string again = got->escaped ? escape_name(got->name) : got->name;
    if (got->name.empty() || again != field)
        report_mismatch("name field", std::string(field), again);
    return 0;
}
