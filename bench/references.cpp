/*
 * Gives the benchmarks their reference side: three CRC-16 routines, a name-to-size lookup, a hash
 * of a formatted number and a time printer. The CRC routines differ in how they reach the value,
 * then share print_crc, so their printing is identical. The hash prints nothing and writes only to
 * the caller's buffer. No mutable state is shared, so calls can come in any order.
 */
#include "references.h"

#include <boost/crc.hpp>
#include <openssl/sha.h>

#include <sys/time.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "models.h"

namespace {

constexpr std::array<uint16_t, 256> make_table() {
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        uint16_t reg = static_cast<uint16_t>(n);
        // A set low bit is shifted out and folds in 0xA001: n = 0x80 takes seven plain shifts to
        // reach 1, and the eighth gives 0xA001.
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1u) ? static_cast<uint16_t>((reg >> 1) ^ 0xA001) : static_cast<uint16_t>(reg >> 1);
        table[n] = reg;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kTable = make_table();

uint16_t print_crc(uint16_t crc) {
    std::printf("\ncrc is %d\n", static_cast<int>(crc));
    return crc;
}

}  // namespace

namespace ref {

uint16_t crc16_byte_table(const uint8_t *data, size_t n) {
    uint16_t crc = 0;
    // With crc 0, a single byte 0x80 selects entry 0x80 and gives 0xA001; n = 0 reads nothing and
    // gives 0.
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>(kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8));
    return print_crc(crc);
}

uint16_t crc16_bitwise(const uint8_t *data, size_t n) {
    return print_crc(model::crc16_arc(data, n));
}

uint16_t crc16_boost(const uint8_t *data, size_t n) {
    boost::crc_16_type crc;
    crc.process_bytes(data, n);
    return print_crc(crc.checksum());
}

int32_t getsize_literal_formats(const char *name) {
    int32_t size;
    // The first match wins, so order matters: a name holding both "zsl" and "cpp" gives 96136.
    if (std::strstr(name, "zsl")) {
        std::printf("%s is chromatix_3a_parms_type\n", "getsize");
        size = 96136;
    } else if (std::strstr(name, "common")) {
        std::printf("%s is chromatix_VFE_common_type\n", "getsize");
        size = 56520;
    } else if (std::strstr(name, "cpp")) {
        std::printf("%s is chromatix_cpp_type\n", "getsize");
        size = 44344;
    } else if (std::strstr(name, "postproc")) {
        std::printf("%s is chromatix_sw_postproc_type\n", "getsize");
        size = 15340;
    } else {
        std::printf("%s is chromatix_parms_type\n", "getsize");
        size = 70460;
    }
    std::printf("%s size %d \n", "getsize", static_cast<int>(size));
    return size;
}

void hash_sha1_snprintf(int32_t number, uint8_t *digest) {
    if (digest == nullptr)
        return;
    // The longest text, vkim-2147483648, has 15 characters, so nothing is truncated and len is the
    // exact count to hash.
    char text[50];
    const int len = std::snprintf(text, sizeof text, "vkim%d", static_cast<int>(number));
    SHA1(reinterpret_cast<const unsigned char *>(text), static_cast<size_t>(len), digest);
}

int32_t print_time_printf() {
    // Zeroed so that a failed call still prints defined values, 0 and 0.
    struct timeval tv = {};
    if (gettimeofday(&tv, nullptr) < 0)
        std::puts("gettimeofday failed");
    return std::printf("gettimeofday return tv_sec %lld tv.tv_usec %lld\n", static_cast<long long>(tv.tv_sec),
                       static_cast<long long>(tv.tv_usec));
}

}  // namespace ref
