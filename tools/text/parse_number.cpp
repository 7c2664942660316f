#include "parse_number.h"

#include <charconv>
#include <system_error>

ParsedNumber parse_int32(std::string_view text) {
    // from_chars takes a minus sign and decimal digits only (no blanks, no
    // plus, no 0x); it must also use up the whole text.
    int32_t value = 0;
    const char *end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, value, 10);
    if (r.ptr != end || r.ec == std::errc::invalid_argument)
        return {std::nullopt, "not a decimal number"};
    if (r.ec == std::errc::result_out_of_range)
        return {std::nullopt, "out of the 32-bit range -2147483648 to 2147483647"};
    return {value, nullptr};
}
