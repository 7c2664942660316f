// What a user would write for each function from its description alone, not
// from the library's code: the same result and the same console lines, so
// that any difference in cost is the library's own.
#ifndef VEKIMAGER_BENCH_REFERENCES_H
#define VEKIMAGER_BENCH_REFERENCES_H

#include <cstddef>
#include <cstdint>

namespace ref {

// CRC-16/ARC, then printf("\ncrc is %d\n"), three ways:
// the byte-table recurrence over a table compiled here,
uint16_t crc16_byte_table(const uint8_t *data, size_t n);
// eight shift-and-xor steps per byte,
uint16_t crc16_bitwise(const uint8_t *data, size_t n);
// and Boost.CRC's crc_16_type.
uint16_t crc16_boost(const uint8_t *data, size_t n);

// A strstr chain in table order, each row printing its own literal kind line,
// then the size line.
int32_t getsize_literal_formats(const char *name);

// snprintf of "vkim%d", then the one-shot SHA1.
void hash_sha1_snprintf(int32_t number, uint8_t *digest);

// gettimeofday, then the time line's printf.
int32_t print_time_printf();

}  // namespace ref

#endif
