// Joining two blocks' CRCs by the CRC's linearity, as crc does for the
// pieces of a big file: at every split of buffers of many lengths, the join
// of the two parts' CRCs is what one getCRC16 call over the whole gives,
// empty and one- and two-byte parts at either end included.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture_stdout.h"
#include "crc_join.h"
#include "vekimager_utils.h"

namespace {

uint16_t library_crc(const std::vector<uint8_t> &bytes, size_t from, size_t to) {
    return getCRC16(bytes.data() + from, static_cast<int32_t>(to - from));
}

TEST(CrcJoin, EverySplitGivesTheWholeBlocksCrc) {
    CaptureStdout quiet;  // each call's line
    std::vector<uint8_t> bytes(4099);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 167 + i / 13 + 1);
    for (const size_t length : {0u, 1u, 2u, 3u, 9u, 64u, 255u, 256u, 1000u, 4099u}) {
        std::vector<uint8_t> block(bytes.begin(), bytes.begin() + static_cast<long>(length));
        const uint16_t whole = library_crc(block, 0, length);
        for (size_t split = 0; split <= length; ++split)
            ASSERT_EQ(crc_join(library_crc(block, 0, split), library_crc(block, split, length), length - split), whole)
                << length << " bytes split at " << split;
    }
}

// Zeros leave a register of 0 at 0, and CRC(A) joined over N zeros is the
// CRC of A and those zeros: lengths far past a block's, in O(log N).
TEST(CrcJoin, AdvancingOverZerosIsTheCrcWithThem) {
    CaptureStdout quiet;
    std::vector<uint8_t> bytes = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    const uint16_t head = library_crc(bytes, 0, bytes.size());
    for (const size_t zeros : {1u, 2u, 7u, 4096u, 65537u, 1u << 20}) {
        std::vector<uint8_t> padded = bytes;
        padded.resize(bytes.size() + zeros, 0);
        EXPECT_EQ(crc_join(head, 0, zeros), library_crc(padded, 0, padded.size())) << zeros;
    }
    EXPECT_EQ(crc_join(0, 0, uint64_t{1} << 40), 0);
    EXPECT_EQ(crc_join(head, 0xbb3d, 0), head ^ 0xbb3d);
}

}  // namespace
