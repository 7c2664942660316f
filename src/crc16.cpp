#include "export.h"

#include <array>
#include <cstdio>

namespace {

constexpr uint16_t kPolyReflected = 0xA001;  // 0x8005, bit-reversed

constexpr std::array<uint16_t, 256> make_table() {
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        uint16_t reg = static_cast<uint16_t>(n);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1u) ? static_cast<uint16_t>((reg >> 1) ^ kPolyReflected)
                             : static_cast<uint16_t>(reg >> 1);
        table[n] = reg;
    }
    return table;
}

// constexpr so it is plain .rodata: no initialisation at load or first call.
constexpr std::array<uint16_t, 256> kTable = make_table();
static_assert(kTable[1] == 0xC0C1 && kTable[2] == 0xC181 && kTable[3] == 0x0140);
static_assert(kTable[128] == 0xA001 && kTable[255] == 0x4040);

}  // namespace

uint16_t getCRC16(const uint8_t *data, int32_t length) {
    uint16_t crc = 0x0000;
    for (int32_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>(kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8));
    std::printf("\ncrc is %d\n", static_cast<int>(crc));
    return crc;
}
