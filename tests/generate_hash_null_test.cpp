// generateHash with a null digest must not reach SHA1 at all: some libcrypto
// builds write through the output pointer unchecked, while OpenSSL 3 takes a
// null one and digests into a buffer of its own, so no crash would show it
// here. This binary brings its own SHA1, which the library's call binds to:
// it counts the calls and hands each one to the real libcrypto.
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <climits>
#include <cstddef>

#include "models.h"

namespace {
int sha1_calls = 0;
}  // namespace

extern "C" unsigned char *SHA1(const unsigned char *data, size_t length, unsigned char *md) {
    using Sha1 = unsigned char *(*)(const unsigned char *, size_t, unsigned char *);
    static const auto real = reinterpret_cast<Sha1>(::dlsym(RTLD_NEXT, "SHA1"));
    ++sha1_calls;
    return real(data, length, md);
}

namespace {

TEST(GenerateHashNullDigest, CountingSha1SeesEveryDigest) {
    std::array<uint8_t, 20> md{};
    sha1_calls = 0;
    generateHash(0, md.data());
    EXPECT_EQ(sha1_calls, 1);
    EXPECT_EQ(model::hex(md.data(), md.size()), "5ea0023ba580604fc5319700c8fb3c16fb0e5bed");
}

TEST(GenerateHashNullDigest, NeverCallsSha1) {
    sha1_calls = 0;
    for (const int32_t number : {0, -1, 7, INT32_MIN, INT32_MAX})
        generateHash(number, nullptr);
    EXPECT_EQ(sha1_calls, 0);
}

}  // namespace
