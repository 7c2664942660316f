/*
 * Checks generateHash against SHA-1 of "vkim" followed by the number in decimal. library_hex runs
 * the library and reference_hex runs OpenSSL on the expected text, both giving hex strings that
 * the tests compare. Fixed cases, digests written out in full and random numbers go through this
 * path; the last test looks at standard output instead.
 */
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <random>
#include <string>

#include "capture_stdout.h"
#include "models.h"

namespace {

// OpenSSL on the text the library is meant to digest.
std::string reference_hex(const std::string &text) {
    const auto md = model::sha1(text);
    return model::hex(md.data(), md.size());
}

// Digest into a larger buffer, checking that only the first 20 bytes change.
std::string library_hex(int32_t number) {
    std::array<uint8_t, 32> buf;
    // The fill makes a write past the digest visible: bytes 20 to 31 must still be 0xA5
    // afterwards.
    buf.fill(0xA5);
    generateHash(number, buf.data());
    for (size_t i = 20; i < buf.size(); ++i)
        EXPECT_EQ(buf[i], 0xA5) << "byte " << i << " written for " << number;
    return model::hex(buf.data(), 20);
}

struct HashCase {
    int32_t number;
    const char *text;  // exactly the digested bytes
};

// gtest finds this by argument-dependent lookup and shows a failing case by its text, not by the
// struct's raw bytes.
void PrintTo(const HashCase &c, std::ostream *os) { *os << ::testing::PrintToString(std::string(c.text)); }

class GenerateHashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(GenerateHashTest, DigestsPrefixAndDecimalText) {
    const HashCase &c = GetParam();
    EXPECT_EQ(library_hex(c.number), reference_hex(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, GenerateHashTest,
    ::testing::Values(HashCase{0, "vkim0"}, HashCase{-1, "vkim-1"}, HashCase{1, "vkim1"},
                      HashCase{42, "vkim42"}, HashCase{-42, "vkim-42"},
                      HashCase{1000000, "vkim1000000"},
                      HashCase{INT32_MAX, "vkim2147483647"},
                      HashCase{INT32_MIN, "vkim-2147483648"}));

// Fixed answers from an independent tool (sha1sum) guard against the
// reference and the library agreeing on a wrong text.
TEST(GenerateHash, KnownDigests) {
    EXPECT_EQ(library_hex(0), "5ea0023ba580604fc5319700c8fb3c16fb0e5bed");
    EXPECT_EQ(library_hex(INT32_MAX), "f35eada3d901e20c02dd96282e82383a8886adc7");
    EXPECT_EQ(library_hex(INT32_MIN), "980e83c9f5bcdb6c3354962cdbdd19c4fa044203");
}

TEST(GenerateHash, MatchesOpenSslOverRandomNumbers) {
    // A fixed seed gives the same 2000 numbers on each run, and the cast below turns outputs from
    // 2147483648 up into negative numbers.
    std::mt19937 rng(99);
    for (int i = 0; i < 2000; ++i) {
        const int32_t n = static_cast<int32_t>(rng());
        ASSERT_EQ(library_hex(n), reference_hex(model::digest_text(n))) << n;
    }
}

TEST(GenerateHash, SameNumberSameDigestWhateverCameBefore) {
    const std::string first = library_hex(12345);
    // INT32_MIN makes the longest text, 15 bytes against 9 for 12345, so anything left over from
    // it would change the second digest.
    library_hex(INT32_MIN);
    library_hex(-7);
    EXPECT_EQ(library_hex(12345), first);
}

TEST(GenerateHash, PrintsNothingAndIgnoresNullDigest) {
    CaptureStdout capture;
    uint8_t md[20];
    generateHash(7, md);
    generateHash(7, nullptr);
    EXPECT_EQ(capture.take(), "");
}

}  // namespace
