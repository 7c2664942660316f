#include "export.h"

#include <cstdio>

namespace {

constexpr uint16_t kPolyReflected = 0xA001;  // 0x8005, bit-reversed

// A C array in a struct rather than std::array, whose operator[] can assign in
// a constant expression only from C++17: the platform tree builds as C++14.
struct Table {
    uint16_t entry[256];
};

constexpr Table make_table() {
    Table table{};
    for (unsigned n = 0; n < 256; ++n) {
        uint16_t reg = static_cast<uint16_t>(n);
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1u) ? static_cast<uint16_t>((reg >> 1) ^ kPolyReflected)
                             : static_cast<uint16_t>(reg >> 1);
        table.entry[n] = reg;
    }
    return table;
}

// constexpr so it is plain .rodata: no initialisation at load or first call.
constexpr Table kTable = make_table();
static_assert(kTable.entry[1] == 0xC0C1 && kTable.entry[2] == 0xC181 && kTable.entry[3] == 0x0140,
              "the low entries are CRC-16/ARC's");
static_assert(kTable.entry[128] == 0xA001 && kTable.entry[255] == 0x4040,
              "the high entries are CRC-16/ARC's");

}  // namespace

uint16_t getCRC16(const uint8_t *data, int32_t length) {
    uint16_t crc = 0x0000;
    for (int32_t i = 0; i < length; ++i)
        crc = static_cast<uint16_t>(kTable.entry[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8));
    std::printf("\ncrc is %d\n", static_cast<int>(crc));
    return crc;
}
