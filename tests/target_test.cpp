// Fails loudly when a build is not for the target its preset names, so that a
// mis-set toolchain cannot pass as a 32-bit, 64-bit-time or BoringSSL run.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <sys/time.h>
#include <sys/types.h>

#include <ctime>

#ifdef VEKIMAGER_EXPECT_ILP32
TEST(Target, LongAndPointersAre32Bit) {
    EXPECT_EQ(sizeof(long), 4u);
    EXPECT_EQ(sizeof(void *), 4u);
}

#ifndef VEKIMAGER_EXPECT_TIME64
TEST(Target, TimeTIs32Bit) {
    EXPECT_EQ(sizeof(time_t), 4u);
    EXPECT_EQ(sizeof(timeval{}.tv_usec), 4u);
}
#endif
#endif

#ifdef VEKIMAGER_EXPECT_TIME64
// glibc widens both fields of timeval, and file offsets come with it.
TEST(Target, TimeTIs64Bit) {
    EXPECT_EQ(sizeof(time_t), 8u);
    EXPECT_EQ(sizeof(timeval{}.tv_sec), 8u);
    EXPECT_EQ(sizeof(timeval{}.tv_usec), 8u);
    EXPECT_EQ(sizeof(off_t), 8u);
}
#endif

#ifdef VEKIMAGER_EXPECT_BORINGSSL
TEST(Target, LibcryptoIsBoringSsl) {
#ifndef OPENSSL_IS_BORINGSSL
    FAIL() << "built against a libcrypto that is not BoringSSL";
#endif
}
#endif
