/*
 * Tests getCRC16 through both its results, the returned value and the decimal line it prints on
 * stdout. Fixed answers come first, then counts that must read nothing, then random blocks
 * compared with a bitwise model, and last the rule that a block followed by its own CRC gives
 * zero. A CaptureStdout has to exist before the call, and take() ends the capture, so each test
 * makes its calls between the two.
 */
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "capture_stdout.h"
#include "guarded_buffer.h"
#include "models.h"

namespace {

std::string crc_line(unsigned crc) { return "\ncrc is " + std::to_string(crc) + "\n"; }

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct CrcCase {
    const char *label;
    std::vector<uint8_t> bytes;
    uint16_t crc;
};

void PrintTo(const CrcCase &c, std::ostream *os) { *os << ::testing::PrintToString(std::string(c.label)); }

class Crc16KnownAnswer : public ::testing::TestWithParam<CrcCase> {};

TEST_P(Crc16KnownAnswer, ReturnsAndPrintsUnsignedValue) {
    const CrcCase &c = GetParam();
    GuardedBuffer buf(c.bytes.size());
    uint8_t *block = buf.tail(c.bytes.size());
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!c.bytes.empty())
        std::memcpy(block, c.bytes.data(), c.bytes.size());
    CaptureStdout capture;
    const uint16_t crc = getCRC16(block, static_cast<int32_t>(c.bytes.size()));
    const std::string out = capture.take();
    EXPECT_EQ(crc, c.crc);
    EXPECT_EQ(out, crc_line(c.crc));
}

// The CRC starts at zero, so zero bytes leave it there. It is also linear: byte03 is byte01 XOR
// byte02, 0xC0C1 ^ 0xC181 = 0x0140.
INSTANTIATE_TEST_SUITE_P(
    Crc16Arc, Crc16KnownAnswer,
    ::testing::Values(
        CrcCase{"check", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0xBB3D},
        CrcCase{"empty", {}, 0x0000},
        CrcCase{"byte01", {0x01}, 0xC0C1},
        CrcCase{"byte02", {0x02}, 0xC181},
        CrcCase{"byte03", {0x03}, 0x0140},
        CrcCase{"byte80", {0x80}, 0xA001},
        CrcCase{"byteFF", {0xFF}, 0x4040},
        CrcCase{"zeros", std::vector<uint8_t>(1000, 0), 0x0000},
        CrcCase{"check_with_crc_appended", {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0x3D, 0xBB}, 0x0000}),
    [](const ::testing::TestParamInfo<CrcCase> &info) { return std::string(info.param.label); });

TEST(Crc16, NonPositiveCountReadsNothing) {
    GuardedBuffer buf(1);
    const uint8_t *unreadable = buf.guard();
    for (const uint8_t *ptr : {static_cast<const uint8_t *>(nullptr), unreadable}) {
        // INT32_MIN would turn into a huge length if the count were taken as unsigned.
        for (int32_t count : {0, -1, -2, INT32_MIN}) {
            CaptureStdout capture;
            EXPECT_EQ(getCRC16(ptr, count), 0) << count;
            EXPECT_EQ(capture.take(), "\ncrc is 0\n") << count;
        }
    }
}

TEST(Crc16, ReadsOnlyTheFirstCountBytes) {
    const uint8_t bytes[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0xAA, 0x55};
    CaptureStdout capture;
    EXPECT_EQ(getCRC16(bytes, 9), 0xBB3D);
    capture.take();
}

// Random blocks of every length up to a few pages, each ending at the guard
// page so that a read past the count faults.
TEST(Crc16, MatchesBitwiseReferenceOverRandomBlocks) {
    // The fixed seed repeats the same lengths and bytes on every run.
    std::mt19937 rng(20261231);
    constexpr size_t kMax = 3 * 4096 + 17;
    GuardedBuffer buf(kMax);
    std::vector<size_t> lengths;
    for (size_t n = 1; n <= 300; ++n)
        lengths.push_back(n);
    for (int i = 0; i < 200; ++i)
        lengths.push_back(1 + rng() % kMax);
    lengths.push_back(kMax);

    // One capture spans all 501 calls, so the lines must also come out complete and in call order.
    CaptureStdout capture;
    std::string expected;
    for (size_t n : lengths) {
        uint8_t *block = buf.tail(n);
        for (size_t i = 0; i < n; ++i)
            block[i] = static_cast<uint8_t>(rng());
        const uint16_t want = model::crc16_arc(block, n);
        ASSERT_EQ(getCRC16(block, static_cast<int32_t>(n)), want) << "length " << n;
        expected += crc_line(want);
    }
    EXPECT_EQ(capture.take(), expected);
}

TEST(Crc16, AppendedCrcGivesZero) {
    std::mt19937 rng(7);
    CaptureStdout capture;
    for (size_t n : {1u, 2u, 31u, 4096u, 96136u}) {
        std::vector<uint8_t> block(n + 2);
        for (size_t i = 0; i < n; ++i)
            block[i] = static_cast<uint8_t>(rng());
        const uint16_t crc = getCRC16(block.data(), static_cast<int32_t>(n));
        // Low byte first: 0xBB3D is appended as 3D BB, as in check_with_crc_appended.
        block[n] = static_cast<uint8_t>(crc & 0xFF);
        block[n + 1] = static_cast<uint8_t>(crc >> 8);
        EXPECT_EQ(getCRC16(block.data(), static_cast<int32_t>(n + 2)), 0) << n;
    }
    capture.take();
}

}  // namespace
