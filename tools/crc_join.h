// CRC-16/ARC of two blocks joined, from the CRC of each: the register
// starts at 0 and has no final xor, so crc(A B) is crc(A) advanced over
// |B| zero bytes, xor crc(B). Advancing by N bytes multiplies by x^(8N)
// modulo the polynomial, in O(log N) steps, over CRC values alone.
#ifndef VEKIMAGER_TOOLS_CRC_JOIN_H
#define VEKIMAGER_TOOLS_CRC_JOIN_H

#include <cstdint>

namespace crc_join_detail {

// A times B modulo the polynomial, both reflected (bit 15 is x^0), as the
// register holds them.
constexpr uint16_t multiply(uint16_t a, uint16_t b) {
    uint16_t product = 0;
    for (uint16_t bit = 0x8000; bit != 0; bit >>= 1) {
        if ((a & bit) != 0)
            product ^= b;
        b = (b & 1) != 0 ? (b >> 1) ^ 0xa001 : b >> 1;  // b times x
    }
    return product;
}

}  // namespace crc_join_detail

constexpr uint16_t crc_join(uint16_t crc_a, uint16_t crc_b, uint64_t length_b) {
    uint16_t power = 0x8000;         // x^0
    uint16_t square = 0x8000 >> 8;   // x^8: one byte
    for (; length_b != 0; length_b >>= 1) {
        if ((length_b & 1) != 0)
            power = crc_join_detail::multiply(power, square);
        square = crc_join_detail::multiply(square, square);
    }
    return crc_join_detail::multiply(crc_a, power) ^ crc_b;
}

#endif
