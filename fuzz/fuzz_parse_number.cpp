// Arbitrary bytes as the text of a number: parse_int32 must accept exactly
// what a plain model accepts (an optional minus sign, then decimal digits,
// within -2147483648..2147483647), with the same value, and give the model's
// reason for everything else.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "exact_copy.h"
#include "parse_number.h"
#include "stdout_sink.h"

namespace {

// Compared with parse_int32's reason by strcmp, so both texts must match it byte for byte.
const char *const kNotDecimal = "not a decimal number";
const char *const kOutOfRange = "out of the 32-bit range -2147483648 to 2147483647";

// Either value is set and error is null, or value is empty and error holds the reason.
struct ModelResult {
    std::optional<int32_t> value;
    const char *error;
};

// Every character is checked before the range, so "99999999999x" is not decimal rather than out of
// range.
ModelResult model(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    // Catches both the empty text and a lone "-".
    if (i == text.size())
        return {std::nullopt, kNotDecimal};
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return {std::nullopt, kNotDecimal};
    // Leading zeros must not count towards the length test below; the last digit stays, so "-000"
    // still reads as 0.
    while (i + 1 < text.size() && text[i] == '0')
        ++i;
    // Ten digits reach at most 9999999999, so the int64_t sum below cannot overflow however long
    // the input is.
    if (text.size() - i > 10)
        return {std::nullopt, kOutOfRange};
    int64_t magnitude = 0;
    for (; i < text.size(); ++i)
        magnitude = magnitude * 10 + (text[i] - '0');
    // The sign goes on before the range test: "-2147483648" passes, "2147483648" does not.
    const int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return {std::nullopt, kOutOfRange};
    return {static_cast<int32_t>(value), nullptr};
}

std::string describe(const std::optional<int32_t> &value, const char *error) {
    return value ? std::to_string(*value) : std::string(error ? error : "(no reason)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const ExactCopy copy(data, size);
    const std::string_view text = copy.text();

    const ParsedNumber got = parse_int32(text);
    const ModelResult want = model(text);
    // strcmp runs only when both reasons are non-null.
    const bool same_error = want.error == nullptr ? got.error == nullptr
                                                  : got.error != nullptr && std::strcmp(got.error, want.error) == 0;
    if (got.value != want.value || !same_error)
        report_mismatch("parse_int32", describe(want.value, want.error), describe(got.value, got.error));
    return 0;
}
