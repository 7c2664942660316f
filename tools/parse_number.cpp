/*
 * Turns a whole string of decimal digits, with an optional leading minus, into a 32-bit value or a
 * message saying why not.
 */
#include "parse_number.h"

ParsedNumber parse_int32(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    // Catches both the empty text and a lone "-".
    if (i == text.size())
        return {std::nullopt, "not a decimal number"};

    // Accumulate as a negative magnitude so that -2147483648 fits.
    int64_t magnitude = 0;
    bool too_large = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return {std::nullopt, "not a decimal number"};
        // Once too large, the sum stops growing but the digits are still checked, so
        // "99999999999x" is reported as not a number.
        if (!too_large) {
            magnitude = magnitude * 10 + (c - '0');
            too_large = magnitude > int64_t{INT32_MAX} + 1;
        }
    }
    // 2147483648 passes the loop's limit and is accepted only after a minus.
    if (too_large || (!negative && magnitude > INT32_MAX))
        return {std::nullopt, "out of the 32-bit range -2147483648 to 2147483647"};
    return {static_cast<int32_t>(negative ? -magnitude : magnitude), nullptr};
}
