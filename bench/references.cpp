#include "references.h"

#include <boost/crc.hpp>

#include <array>

#include "models.h"

namespace {

constexpr std::array<uint16_t, 256> make_table() {
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        uint16_t reg = static_cast<uint16_t>(n);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1u) ? static_cast<uint16_t>((reg >> 1) ^ 0xA001) : static_cast<uint16_t>(reg >> 1);
        table[n] = reg;
    }
    return table;
}
constexpr std::array<uint16_t, 256> kTable = make_table();

}  // namespace

namespace ref {

uint16_t crc16_byte_table(const uint8_t *data, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        crc = static_cast<uint16_t>(kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8));
    return crc;
}

uint16_t crc16_bitwise(const uint8_t *data, size_t n) {
    return model::crc16_arc(data, n);
}

uint16_t crc16_boost(const uint8_t *data, size_t n) {
    boost::crc_16_type crc;
    crc.process_bytes(data, n);
    return crc.checksum();
}

}  // namespace ref
