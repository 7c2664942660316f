#include "export.h"

#include <openssl/sha.h>

#include <cstdio>
#include <cstring>

namespace {

// Four lowercase letters digested ahead of the number; part of the format.
constexpr char kDigestPrefix[] = "vkim";
constexpr size_t kPrefixLength = sizeof kDigestPrefix - 1;
static_assert(kPrefixLength == 4, "the prefix is exactly four bytes");

}  // namespace

void generateHash(int32_t number, uint8_t *digest) {
    if (digest == nullptr)
        return;

    // Prefix and decimal text side by side, without the terminator. The
    // buffer is far larger than "vkim-2147483648" needs, so snprintf never
    // cuts the number short.
    char text[50];
    std::memcpy(text, kDigestPrefix, kPrefixLength);
    const int digits = std::snprintf(text + kPrefixLength, sizeof text - kPrefixLength, "%d",
                                     static_cast<int>(number));
    SHA1(reinterpret_cast<const unsigned char *>(text), kPrefixLength + static_cast<size_t>(digits), digest);
}
