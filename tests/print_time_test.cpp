/*
 * Checks print_time against the real clock. Captured output goes through parse_time_line, which
 * insists on exactly one time line and turns it into numbers to compare with the clock or with an
 * earlier call. The last test makes the write itself fail, in a child process, because it replaces
 * standard output for good.
 */
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <regex>
#include <string>

#include "capture_stdout.h"

namespace {

struct TimeLine {
    long long sec;
    long long usec;
};

TimeLine parse_time_line(const std::string &line) {
    static const std::regex re("gettimeofday return tv_sec (-?[0-9]+) tv\\.tv_usec (-?[0-9]+)\n");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, re)) << "line: " << line;
    // EXPECT_TRUE records the mismatch but carries on, and stoll would throw on the empty groups,
    // so a bad line becomes -1 for both.
    if (m.empty())
        return {-1, -1};
    return {std::stoll(m[1]), std::stoll(m[2])};
}

TEST(PrintTime, WritesOneTimeLineAndReturnsItsLength) {
    // Bracketed by the clock the library reads: time() may read a coarser
    // one, a tick behind it at the turn of a second.
    const auto now = [] {
        struct timeval tv = {};
        gettimeofday(&tv, nullptr);
        return static_cast<long long>(tv.tv_sec);
    };
    const long long before = now();
    CaptureStdout capture;
    const int32_t result = print_time();
    const std::string out = capture.take();
    const long long after = now();

    EXPECT_EQ(result, static_cast<int32_t>(out.size()));
    const TimeLine t = parse_time_line(out);
    EXPECT_GE(t.sec, before);
    EXPECT_LE(t.sec, after);
    EXPECT_GE(t.usec, 0);
    EXPECT_LE(t.usec, 999999);
    // The fixed text and newline take 40 bytes: seconds 1700000000 with microseconds 42 would give
    // 40 + 10 + 2 = 52.
    EXPECT_EQ(out.size(), 40 + std::to_string(t.sec).size() + std::to_string(t.usec).size());
}

TEST(PrintTime, SuccessiveCallsDoNotGoBack) {
    CaptureStdout first_capture;
    print_time();
    const TimeLine first = parse_time_line(first_capture.take());
    CaptureStdout second_capture;
    print_time();
    const TimeLine second = parse_time_line(second_capture.take());
    // Equal times pass, as both calls may fall within the same microsecond.
    EXPECT_TRUE(second.sec > first.sec || (second.sec == first.sec && second.usec >= first.usec));
}

// printf reports the failed write; unbuffered, the write happens inside the call.
TEST(PrintTimeDeathTest, NegativeResultWhenTheWriteFails) {
    // Writes to /dev/full fail with ENOSPC. The child exits with 0 only for a negative result, 1
    // for any other, and 2 when the redirection could not be set up.
    EXPECT_EXIT(
        {
            const int full = ::open("/dev/full", O_WRONLY);
            if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0)
                std::_Exit(2);
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            std::_Exit(print_time() < 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
