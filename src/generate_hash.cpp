#include "export.h"

#include <openssl/sha.h>

#include <cstdio>
#include <cstring>

namespace {

// Four lowercase letters digested ahead of the number; part of the format.
constexpr char kDigestPrefix[] = "vkim";
static_assert(sizeof kDigestPrefix == 5, "the prefix is exactly four bytes");

}  // namespace

void generateHash(int32_t number, uint8_t *digest) {
    if (digest == nullptr)
        return;

    // Both texts are far larger than the longest number needs ("-2147483648"),
    // so the bounds below never cut anything short.
    char text[50];
    char number_text[20];
    std::memcpy(text, kDigestPrefix, sizeof kDigestPrefix);
    std::snprintf(number_text, sizeof number_text, "%d", static_cast<int>(number));
    std::strncat(text, number_text, sizeof text - std::strlen(text) - 1);

    SHA1(reinterpret_cast<const unsigned char *>(text), strnlen(text, sizeof text), digest);
}
