// Eight threads call all four functions at once. Every result must be right,
// and the captured stdout must split into whole lines of the known forms, each
// kind as often as it was written.
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "capture_stdout.h"
#include "models.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 2000;

struct Name {
    const char *name;
    int32_t size;
};
constexpr Name kNames[] = {{"zsl_snapshot", 96136}, {"uncommon", 56520}, {"cpp_preview", 44344},
                           {"postprocessing", 15340}, {"default", 70460}};

void worker(int id, std::atomic<int> &failures) {
    uint8_t block[257];
    for (size_t i = 0; i < sizeof block; ++i)
        block[i] = static_cast<uint8_t>(i * 7 + id);
    const uint16_t block_crc = model::crc16_arc(block, sizeof block);

    for (int round = 0; round < kRounds; ++round) {
        const Name &n = kNames[(round + id) % 5];
        if (getsize(n.name) != n.size)
            ++failures;
        if (getCRC16(block, sizeof block) != block_crc)
            ++failures;
        if (print_time() < 42)
            ++failures;

        const int32_t number = id * 1000003 + round;
        const auto want = model::sha1(model::digest_text(number));
        uint8_t got[20];
        generateHash(number, got);
        if (std::memcmp(want.data(), got, sizeof got) != 0)
            ++failures;
    }
}

TEST(Threads, EightThreadsAllFunctions) {
    std::atomic<int> failures{0};
    CaptureStdout capture;
    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id)
        threads.emplace_back(worker, id, std::ref(failures));
    for (std::thread &t : threads)
        t.join();
    const std::string out = capture.take();
    EXPECT_EQ(failures.load(), 0);

    // The CRC line starts with its own line feed: it shows as an empty line
    // followed by "crc is N".
    static const std::regex kind("getsize is chromatix_(3a_parms|VFE_common|cpp|sw_postproc|parms)_type");
    static const std::regex size("getsize size (96136|56520|44344|15340|70460) ");
    static const std::regex crc("crc is [0-9]+");
    static const std::regex time("gettimeofday return tv_sec [0-9]+ tv\\.tv_usec [0-9]+");
    size_t kinds = 0, sizes = 0, empties = 0, crcs = 0, times = 0, bad = 0;
    size_t start = 0;
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.back(), '\n');
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            ++empties;
        else if (std::regex_match(line, kind))
            ++kinds;
        else if (std::regex_match(line, size))
            ++sizes;
        else if (std::regex_match(line, crc))
            ++crcs;
        else if (std::regex_match(line, time))
            ++times;
        else if (++bad < 5)
            ADD_FAILURE() << "torn line: " << line;
    }
    const size_t calls = static_cast<size_t>(kThreads) * kRounds;
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(kinds, calls);
    EXPECT_EQ(sizes, calls);
    EXPECT_EQ(crcs, calls);
    EXPECT_EQ(empties, calls);
    EXPECT_EQ(times, calls);
}

}  // namespace
