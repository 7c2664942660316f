// Runs one CRC over 1 MiB, for valgrind's instruction count, e.g.
//   valgrind --tool=callgrind --toggle-collect=getCRC16 crc16_instructions library
//   valgrind --tool=callgrind --toggle-collect='ref::crc16_boost*' crc16_instructions boost
#include "vekimager_utils.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "references.h"

int main(int argc, char **argv) {
    std::vector<uint8_t> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    if (argc == 2 && std::strcmp(argv[1], "library") == 0)
        return getCRC16(block.data(), static_cast<int32_t>(block.size())) == 0xFFFF ? 1 : 0;
    if (argc == 2 && std::strcmp(argv[1], "byte_table") == 0)
        return ref::crc16_byte_table(block.data(), block.size()) == 0xFFFF ? 1 : 0;
    if (argc == 2 && std::strcmp(argv[1], "boost") == 0)
        return ref::crc16_boost(block.data(), block.size()) == 0xFFFF ? 1 : 0;
    std::fprintf(stderr, "usage: %s library|byte_table|boost\n", argv[0]);
    return 2;
}
