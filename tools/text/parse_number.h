// Strict decimal parsing of 32-bit numbers for the hash subcommand.
#ifndef VEKIMAGER_TOOLS_TEXT_PARSE_NUMBER_H
#define VEKIMAGER_TOOLS_TEXT_PARSE_NUMBER_H

#include <cstdint>
#include <optional>
#include <string_view>

// The number, or why the text is not one: an optional minus sign and one or
// more decimal digits, nothing else (no blanks, plus sign or 0x), within the
// signed 32-bit range.
struct ParsedNumber {
    std::optional<int32_t> value;
    const char *error = nullptr;
};

ParsedNumber parse_int32(std::string_view text);

#endif
