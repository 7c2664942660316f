/*
 * Checks which kind and size getsize picks for a name, and the two lines it prints. Both case
 * tables run through one parameterised body, with expected_lines building the output to compare.
 * Together they pin a substring search in a fixed order, zsl, common, cpp, postproc, that falls
 * back to chromatix_parms_type and 70460 when no key occurs. Two plain tests add names with an
 * embedded NUL and a very long name.
 */
#include "vekimager_utils.h"

#include <gtest/gtest.h>

#include <string>

#include "capture_stdout.h"

namespace {

struct SizeCase {
    const char *name;
    // The type name expected in the first printed line, which also tells which row was chosen.
    const char *kind;
    int32_t size;
};

void PrintTo(const SizeCase &c, std::ostream *os) { *os << ::testing::PrintToString(std::string(c.name)); }

std::string expected_lines(const SizeCase &c) {
    // The space before the last newline belongs to the format: the name "cpp" gives "getsize is
    // chromatix_cpp_type", then "getsize size 44344 " with its trailing blank.
    return std::string("getsize is ") + c.kind + "\n" +
           "getsize size " + std::to_string(c.size) + " \n";
}

class GetsizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GetsizeTest, SelectsRowAndPrintsBothLines) {
    const SizeCase &c = GetParam();
    CaptureStdout capture;
    const int32_t size = getsize(c.name);
    // Taken before the assertions run, because gtest reports failures on standard output too.
    const std::string out = capture.take();
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(out, expected_lines(c));
}

INSTANTIATE_TEST_SUITE_P(
    KeywordRule, GetsizeTest,
    ::testing::Values(
        // each key on its own
        SizeCase{"zsl", "chromatix_3a_parms_type", 96136},
        SizeCase{"common", "chromatix_VFE_common_type", 56520},
        SizeCase{"cpp", "chromatix_cpp_type", 44344},
        SizeCase{"postproc", "chromatix_sw_postproc_type", 15340},
        SizeCase{"imx258_default_video", "chromatix_parms_type", 70460},
        // table order decides, not position in the name
        SizeCase{"a_zsl_common_cpp_postproc", "chromatix_3a_parms_type", 96136},
        SizeCase{"postproc_cpp_common_zsl", "chromatix_3a_parms_type", 96136},
        SizeCase{"postproc_cpp_common", "chromatix_VFE_common_type", 56520},
        // a key inside a longer word still counts
        SizeCase{"snapshot_postprocessing", "chromatix_sw_postproc_type", 15340},
        SizeCase{"uncommonly_tuned", "chromatix_VFE_common_type", 56520},
        SizeCase{"xzslx", "chromatix_3a_parms_type", 96136},
        // case-sensitive, no trimming or normalisation
        SizeCase{"ZSL", "chromatix_parms_type", 70460},
        SizeCase{"Common", "chromatix_parms_type", 70460},
        SizeCase{"CPP", "chromatix_parms_type", 70460},
        SizeCase{"PostProc", "chromatix_parms_type", 70460},
        SizeCase{"z s l", "chromatix_parms_type", 70460},
        SizeCase{"cp", "chromatix_parms_type", 70460},
        SizeCase{"postpro", "chromatix_parms_type", 70460},
        // pieces of the kind names are not keys
        SizeCase{"3a", "chromatix_parms_type", 70460},
        SizeCase{"VFE", "chromatix_parms_type", 70460},
        SizeCase{"sw", "chromatix_parms_type", 70460},
        SizeCase{"parms", "chromatix_parms_type", 70460},
        SizeCase{"chromatix_parms_type", "chromatix_parms_type", 70460},
        SizeCase{"", "chromatix_parms_type", 70460},
        SizeCase{"\xff\x80zsl\x01", "chromatix_3a_parms_type", 96136}));

// Every ordered pair of keys: the key earlier in the table wins, whichever
// comes first in the name, so any two rows tested in the wrong order fail.
INSTANTIATE_TEST_SUITE_P(
    KeyPairs, GetsizeTest,
    ::testing::Values(
        SizeCase{"zsl_common", "chromatix_3a_parms_type", 96136},
        SizeCase{"common_zsl", "chromatix_3a_parms_type", 96136},
        SizeCase{"zsl_cpp", "chromatix_3a_parms_type", 96136},
        SizeCase{"cpp_zsl", "chromatix_3a_parms_type", 96136},
        SizeCase{"zsl_postproc", "chromatix_3a_parms_type", 96136},
        SizeCase{"postproc_zsl", "chromatix_3a_parms_type", 96136},
        SizeCase{"common_cpp", "chromatix_VFE_common_type", 56520},
        SizeCase{"cpp_common", "chromatix_VFE_common_type", 56520},
        SizeCase{"common_postproc", "chromatix_VFE_common_type", 56520},
        SizeCase{"postproc_common", "chromatix_VFE_common_type", 56520},
        SizeCase{"cpp_postproc", "chromatix_cpp_type", 44344},
        SizeCase{"postproc_cpp", "chromatix_cpp_type", 44344}));

TEST(Getsize, StopsAtFirstNul) {
    // The array goes on with zsl after the NUL. A search that ran past it would pick the zsl row,
    // 96136, since that key comes before cpp in the order.
    const char name[] = "cpp\0zsl";
    CaptureStdout capture;
    EXPECT_EQ(getsize(name), 44344);
    EXPECT_EQ(capture.take(), "getsize is chromatix_cpp_type\ngetsize size 44344 \n");

    // Here the only key lies behind the NUL, so the visible name "video" matches nothing and gets
    // the fallback size.
    const char hidden[] = "video\0common";
    CaptureStdout capture2;
    EXPECT_EQ(getsize(hidden), 70460);
    EXPECT_EQ(capture2.take(), "getsize is chromatix_parms_type\ngetsize size 70460 \n");
}

TEST(Getsize, LongNameWithKeyAtTheEnd) {
    // Every c could begin "common" or "cpp", yet neither key occurs, not even where the run meets
    // "postproc". The one real key fills the last eight bytes, so a search that cut the name short
    // would end in the fallback, 70460.
    std::string name(100000, 'c');
    name += "postproc";
    CaptureStdout capture;
    EXPECT_EQ(getsize(name.c_str()), 15340);
    EXPECT_EQ(capture.take(), "getsize is chromatix_sw_postproc_type\ngetsize size 15340 \n");
}

}  // namespace
