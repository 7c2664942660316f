// hash: "DIGEST  NUMBER" per number, with or without --brief; the number is
// echoed as given ("007" stays "007"), like a file name in a sha1sum line.
#include "vekimager_utils.h"

#include <cstring>
#include <string>

#include "commands.h"
#include "escape_name.h"
#include "items.h"
#include "messages.h"
#include "output.h"
#include "parse_number.h"

int run_hash(const Command &command) {
    return for_each_operand(command.operands, item_in_message, kDashIsLines, [&](std::string_view text) {
        const ParsedNumber parsed = parse_int32(text);
        if (!parsed.value) {
            complain(item_in_message(text), parsed.error);
            return false;
        }
        // generateHash cannot say that libcrypto failed (out of memory,
        // say): the digest is trusted only when two calls, into buffers that
        // start out different, give the same bytes.
        uint8_t digest[20] = {}, again[20];
        std::memset(again, 0xff, sizeof again);
        generateHash(*parsed.value, digest);
        generateHash(*parsed.value, again);
        if (std::memcmp(digest, again, sizeof digest) != 0) {
            complain(item_in_message(text), "the library could not compute the digest");
            return false;
        }
        char hex[41];
        for (size_t i = 0; i < sizeof digest; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        put(hex + ("  " + std::string(text)) + '\n');
        return true;
    });
}
