// Fails loudly when a build is not for the target its preset names, so that a
// mis-set toolchain cannot pass as a 32-bit or BoringSSL run.
#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <sys/time.h>

#include <ctime>

#ifdef VEKIMAGER_EXPECT_ILP32
TEST(Target, LongAndTimeTAre32Bit) {
    EXPECT_EQ(sizeof(long), 4u);
    EXPECT_EQ(sizeof(time_t), 4u);
    EXPECT_EQ(sizeof(timeval{}.tv_usec), 4u);
    EXPECT_EQ(sizeof(void *), 4u);
}
#endif

#ifdef VEKIMAGER_EXPECT_BORINGSSL
TEST(Target, LibcryptoIsBoringSsl) {
#ifndef OPENSSL_IS_BORINGSSL
    FAIL() << "built against a libcrypto that is not BoringSSL";
#endif
}
#endif
