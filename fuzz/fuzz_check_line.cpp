// Arbitrary bytes as one line of a CRC list, the first byte choosing the
// run's form before it. The parser must read nothing past the line, agree
// with a plain model of the line's grammar (result and form after it), and
// whatever it accepts must come back the same when written out again in the
// form "crc --brief" writes.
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

std::optional<unsigned> four_hex(const std::string &text) {
    if (text.size() < 4)
        return std::nullopt;
    unsigned crc = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hex_digit(text[i]);
        if (d < 0)
            return std::nullopt;
        crc = crc * 16 + static_cast<unsigned>(d);
    }
    return crc;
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

std::optional<CheckLine> named(unsigned crc, const std::string &field, bool escaped) {
    if (field.find('\0') != std::string::npos)
        return std::nullopt;
    std::optional<std::string> name = escaped ? model_unescape(field) : field;
    if (!name)
        return std::nullopt;
    return CheckLine{static_cast<uint16_t>(crc), *name};
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// As sha1sum -c reads a line, with "CRC16" for its tag and four digits.
std::optional<CheckLine> model(std::string line, UntaggedForm &form) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    const bool escaped = i < line.size() && line[i] == '\\';
    const std::string body = line.substr(i + (escaped ? 1 : 0));

    for (const char *tag : {"CRC16 (", "CRC16("}) {
        const size_t open = std::strlen(tag);
        if (body.compare(0, open, tag) != 0)
            continue;
        const size_t close = body.rfind(')');
        if (close == std::string::npos || close < open)
            return std::nullopt;
        size_t j = close + 1;
        while (j < body.size() && blank(body[j]))
            ++j;
        if (j == body.size() || body[j] != '=')
            return std::nullopt;
        ++j;
        while (j < body.size() && blank(body[j]))
            ++j;
        // sha1sum checks the digest up to the first NUL.
        const std::string digest = body.substr(j, body.find('\0', j) - j);
        const std::optional<unsigned> crc = four_hex(digest);
        if (!crc || digest.size() != 4)
            return std::nullopt;
        return named(*crc, body.substr(open, close - open), escaped);
    }

    const std::optional<unsigned> crc = four_hex(body);
    if (!crc || body.size() < 6 || !blank(body[4]))
        return std::nullopt;
    const std::string rest = body.substr(5);
    const bool one_blank = rest.size() == 1 || (rest[0] != ' ' && rest[0] != '*');
    if (one_blank && form == UntaggedForm::two_blanks)
        return std::nullopt;
    if (one_blank || form == UntaggedForm::one_blank) {
        form = UntaggedForm::one_blank;
        return named(*crc, rest, escaped);
    }
    form = UntaggedForm::two_blanks;
    return named(*crc, rest.substr(1), escaped);
}

std::string describe(const std::optional<CheckLine> &e, UntaggedForm form) {
    const std::string after = " then form " + std::to_string(static_cast<int>(form));
    if (!e)
        return "improperly formatted" + after;
    return std::to_string(e->crc) + " " + e->name + after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const UntaggedForm before = static_cast<UntaggedForm>(data[0] % 3);
    const ExactCopy copy(data + 1, size - 1);
    const std::string_view line = copy.text();

    UntaggedForm got_form = before, want_form = before;
    const std::optional<CheckLine> got = parse_check_line(line, got_form);
    const std::optional<CheckLine> want = model(std::string(line), want_form);
    if (got.has_value() != want.has_value() || got_form != want_form ||
        (got && (got->crc != want->crc || got->name != want->name)))
        report_mismatch("parse_check_line", describe(want, want_form), describe(got, got_form));
    if (!got || got->name.empty())
        return 0;

    // Written back as crc --brief writes it, read in a run of that form.
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04x", got->crc);
    const std::string again = (name_needs_escape(got->name) ? "\\" : "") + std::string(digits) + "  " +
                              escape_name(got->name);
    UntaggedForm form = UntaggedForm::two_blanks;
    const std::optional<CheckLine> back = parse_check_line(again, form);
    if (!back || back->crc != got->crc || back->name != got->name)
        report_mismatch("written back", describe(got, form), describe(back, form));
    return 0;
}
