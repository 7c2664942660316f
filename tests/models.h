// Plain models of what the library computes, written from the definitions
// and sharing nothing with it: the unit tests, fuzz targets and benchmarks
// all check against these.
#ifndef VEKIMAGER_TESTS_MODELS_H
#define VEKIMAGER_TESTS_MODELS_H

#include <openssl/sha.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace model {

// CRC-16/ARC a bit at a time.
inline uint16_t crc16_arc(const uint8_t *data, size_t n) {
    uint16_t reg = 0;
    for (size_t i = 0; i < n; ++i) {
        reg ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1) ? static_cast<uint16_t>((reg >> 1) ^ 0xA001) : static_cast<uint16_t>(reg >> 1);
    }
    return reg;
}

// The text generateHash digests: the prefix, then the number in decimal.
inline std::string digest_text(int32_t number) {
    return "vkim" + std::to_string(number);
}

// OpenSSL's SHA-1 of TEXT.
inline std::array<uint8_t, SHA_DIGEST_LENGTH> sha1(const std::string &text) {
    std::array<uint8_t, SHA_DIGEST_LENGTH> md;
    SHA1(reinterpret_cast<const unsigned char *>(text.data()), text.size(), md.data());
    return md;
}

inline std::string hex(const uint8_t *bytes, size_t n) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

}  // namespace model

#endif
