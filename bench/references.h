// What a user would otherwise write for each function, doing the same work
// and the same console output, so that any difference is the library's own.
#ifndef VEKIMAGER_BENCH_REFERENCES_H
#define VEKIMAGER_BENCH_REFERENCES_H

#include <cstddef>
#include <cstdint>

namespace ref {

// The CRC-16/ARC byte-table recurrence over a table compiled here.
uint16_t crc16_byte_table(const uint8_t *data, size_t n);
// Eight shift-and-xor steps per byte.
uint16_t crc16_bitwise(const uint8_t *data, size_t n);
// Boost.CRC's crc_16_type (the same CRC-16/ARC).
uint16_t crc16_boost(const uint8_t *data, size_t n);

}  // namespace ref

#endif
