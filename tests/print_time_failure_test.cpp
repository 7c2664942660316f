// Linked with its own gettimeofday(), which takes the library's call.
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "capture_stdout.h"
#include "fake_gettimeofday.h"

namespace {

// One armed call: result, store, sec and usec go into the plan, expected is the whole captured
// output, and count is what print_time must return.
struct FailureCase {
    const char *label;
    int result;
    int store;
    long long sec;
    long long usec;
    const char *expected;
    int32_t count;  // the time line's length alone, never the failure line's
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << ::testing::PrintToString(std::string(c.label)); }

class PrintTimeWithFakeClock : public ::testing::TestWithParam<FailureCase> {
protected:
    // The plan is global, so it goes back to all zeros, which is unarmed; otherwise a later test
    // would still get this case's time.
    void TearDown() override { fake_gettimeofday = {}; }
};

// Shared by both suites. It arms the plan, captures one print_time call, and also checks that the
// clock was asked exactly once, failed or not.
void ExpectPrinted(const FailureCase &c) {
    // In field order: armed, result, store, sec, usec, calls. The final 0 restarts the count that
    // is checked below.
    fake_gettimeofday = {1, c.result, c.store, c.sec, c.usec, 0};
    CaptureStdout capture;
    const int32_t result = print_time();
    const std::string out = capture.take();
    EXPECT_EQ(fake_gettimeofday.calls, 1);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(result, c.count);
}

TEST_P(PrintTimeWithFakeClock, PrintsWhatTheCallLeft) { ExpectPrinted(GetParam()); }

// Only a negative result counts as failure: -1 and INT_MIN bring the extra line, 1 does not. With
// store 0 the fake writes nothing, so the expected zeros must come from a timeval cleared before
// the call. The time line is 40 fixed bytes plus its numbers, so -1 and 999999 give 40 + 2 + 6 =
// 48.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintTimeWithFakeClock,
    ::testing::Values(
        FailureCase{"failed_nothing_stored", -1, 0, 0, 0,
                    "gettimeofday failed\ngettimeofday return tv_sec 0 tv.tv_usec 0\n", 42},
        FailureCase{"failed_other_negative", INT_MIN, 0, 0, 0,
                    "gettimeofday failed\ngettimeofday return tv_sec 0 tv.tv_usec 0\n", 42},
        FailureCase{"failed_values_left", -1, 1, 17, 999999,
                    "gettimeofday failed\ngettimeofday return tv_sec 17 tv.tv_usec 999999\n", 48},
        FailureCase{"positive_result_is_success", 1, 1, 5, 6,
                    "gettimeofday return tv_sec 5 tv.tv_usec 6\n", 42},
        FailureCase{"largest_32bit_seconds", 0, 1, INT32_MAX, 0,
                    "gettimeofday return tv_sec 2147483647 tv.tv_usec 0\n", 51},
        FailureCase{"before_the_epoch", 0, 1, -1, 999999,
                    "gettimeofday return tv_sec -1 tv.tv_usec 999999\n", 48},
        FailureCase{"smallest_32bit_seconds", 0, 1, INT32_MIN, 0,
                    "gettimeofday return tv_sec -2147483648 tv.tv_usec 0\n", 52}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.label); });

// Where time_t is 64-bit (the host, armhf with _TIME_BITS=64), seconds past
// 32 bits must come out whole, not cut to their low 32 bits.
class PrintTimeWithWideClock : public PrintTimeWithFakeClock {
protected:
    // With a 4-byte time_t the fake's own cast could not keep these seconds, so the library would
    // never see them; skipping here keeps the test body from running.
    void SetUp() override {
        if (sizeof(time_t) < 8)
            GTEST_SKIP() << "time_t is " << sizeof(time_t) << " bytes here";
    }
};

// Deriving the fixture does not bring the base suite's tests along, so the body is registered
// again under this name.
TEST_P(PrintTimeWithWideClock, PrintsTheSecondsWhole) { ExpectPrinted(GetParam()); }

// Each value lies outside the 32-bit range. For 4294967296 the low 32 bits are all zero, so a cut
// would print 0 and return 42 instead of 51.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintTimeWithWideClock,
    ::testing::Values(
        FailureCase{"first_second_past_2038", 0, 1, 2147483648LL, 0,
                    "gettimeofday return tv_sec 2147483648 tv.tv_usec 0\n", 51},
        FailureCase{"two_to_the_32", 0, 1, 4294967296LL, 1,
                    "gettimeofday return tv_sec 4294967296 tv.tv_usec 1\n", 51},
        FailureCase{"before_1901", 0, 1, -2147483649LL, 999999,
                    "gettimeofday return tv_sec -2147483649 tv.tv_usec 999999\n", 57},
        FailureCase{"year_9999", 0, 1, 253402300799LL, 123456,
                    "gettimeofday return tv_sec 253402300799 tv.tv_usec 123456\n", 58},
        FailureCase{"failed_values_left_past_2038", -1, 1, 4102444800LL, 0,
                    "gettimeofday failed\ngettimeofday return tv_sec 4102444800 tv.tv_usec 0\n", 51}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.label); });

}  // namespace
