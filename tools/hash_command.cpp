// hash: "DIGEST  NUMBER" per number, with or without --brief.
#include "vekimager_utils.h"

#include <string>

#include "commands.h"
#include "parse_number.h"

int run_hash(Output &out, const std::vector<std::string> &numbers) {
    return for_each_item(out, numbers, [&](std::string_view text) {
        const ParsedNumber parsed = parse_int32(text);
        if (!parsed.value) {
            complain(out, "\"" + shown(text) + "\"", parsed.error);
            return false;
        }
        uint8_t digest[20];
        generateHash(*parsed.value, digest);
        char hex[41];
        for (size_t i = 0; i < sizeof digest; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        std::fprintf(out.stream(), "%s  %d\n", hex, static_cast<int>(*parsed.value));
        return true;
    });
}
