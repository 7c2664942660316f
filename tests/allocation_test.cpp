// What the four functions ask of the allocator, through a malloc, calloc
// and realloc of this binary's own, which the library's calls and
// libcrypto's bind to: getsize, getCRC16 and print_time ask nothing (once
// stdout has its buffer, which the C library allocates at the stream's first
// write); generateHash with OpenSSL 3 asks for memory, and when it gets none
// the digest is left as it was, which two calls into buffers filled
// differently tell apart from a digest.
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <openssl/opensslv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *old, size_t size);
}

namespace {

bool counting = false, failing = false;
unsigned long calls = 0;

bool allowed() {
    if (counting)
        ++calls;
    return !failing;
}

}  // namespace

extern "C" void *malloc(size_t size) { return allowed() ? __libc_malloc(size) : nullptr; }
extern "C" void *calloc(size_t count, size_t size) { return allowed() ? __libc_calloc(count, size) : nullptr; }
extern "C" void *realloc(void *old, size_t size) { return allowed() ? __libc_realloc(old, size) : nullptr; }

namespace {

constexpr bool kOpenSsl3 =
#if defined(OPENSSL_VERSION_MAJOR) && !defined(OPENSSL_IS_BORINGSSL)
    OPENSSL_VERSION_MAJOR >= 3;
#else
    false;
#endif

// The allocations of RUNS calls of CALL, after one that gives stdout its
// buffer; what the calls print goes to /dev/null.
template <typename Call>
unsigned long allocations(Call call, int runs = 100) {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO), null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    call();
    calls = 0;
    counting = true;
    for (int i = 0; i < runs; ++i)
        call();
    counting = false;
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(null);
    return calls;
}

TEST(Allocation, OnlyGenerateHashAllocates) {
    const uint8_t data[16] = {1, 2, 3};
    EXPECT_EQ(allocations([] { getsize("video_cpp_zsl"); }), 0u);
    EXPECT_EQ(allocations([] { getsize("no key at all"); }), 0u);
    EXPECT_EQ(allocations([&] { getCRC16(data, sizeof data); }), 0u);
    EXPECT_EQ(allocations([] { print_time(); }), 0u);
    uint8_t digest[20];
    const unsigned long hash = allocations([&] { generateHash(7, digest); });
    if (kOpenSsl3) {
        EXPECT_GT(hash, 0u) << "OpenSSL 3's SHA1 took no memory: the header says it does";
    }
}

// In a child of its own, so that the allocator fails there alone: with no
// memory, generateHash leaves both buffers as they were, and they differ.
// The first call comes before, with memory: OpenSSL 3.0 dies (a null lock)
// when its set-up in that call finds none.
TEST(Allocation, FailedDigestLeavesTheBufferAsItWas) {
    if (!kOpenSsl3)
        GTEST_SKIP() << "this libcrypto's SHA1 takes no memory, so it cannot fail for want of it";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::array<uint8_t, 20> zeros, ones;
        generateHash(7, zeros.data());
        zeros.fill(0x00);
        ones.fill(0xff);
        failing = true;
        generateHash(7, zeros.data());
        generateHash(7, ones.data());
        failing = false;
        bool untouched = true;
        for (size_t i = 0; i < zeros.size(); ++i)
            untouched = untouched && zeros[i] == 0x00 && ones[i] == 0xff;
        ::_exit(untouched ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed digest wrote into the caller's buffer";
}

}  // namespace
