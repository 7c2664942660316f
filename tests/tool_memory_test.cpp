// The tool under memory limits, as ulimit sets them: a regular file is never
// copied, and memory that runs out fails one item with the system's reason
// while the items before and after it still print.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_tool.h"
#include "tool_files.h"

namespace {

constexpr long long kMiB = 1024 * 1024;

// A sanitizer's shadow memory alone exceeds these limits; an emulator takes
// them for itself, and the program it runs never meets them.
bool limits_apply() {
#ifdef VEKIMAGER_TOOL_SANITIZED
    return false;
#else
    return std::string(VEKIMAGER_TOOL_EMULATOR).empty();
#endif
}

ToolIo limited(int resource, long long bytes) {
    ToolIo io;
    io.limits = {{resource, static_cast<rlim_t>(bytes)}};
    return io;
}

// ulimit -d 65536: a 300 MiB file is mapped, not read into the heap.
TEST(ToolMemory, DataLimitSmallerThanTheFile) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const std::string big = ToolFiles::sparse("big300.bin", 300 * kMiB);
    const ToolRun run = run_tool({"crc", big, expand("@/check.bin")}, limited(RLIMIT_DATA, 64 * kMiB));
    EXPECT_EQ(run.out, "\ncrc is 0\n0000  " + big + "\n\ncrc is 47933\nbb3d  " + expand("@/check.bin") + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The same data on a pipe has to be held in memory: past the limit the item
// fails, and the others still run.
TEST(ToolMemory, PipeBeyondTheDataLimitFailsAlone) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    ToolIo io = limited(RLIMIT_DATA, 64 * kMiB);
    io.input = std::string(100 * kMiB, 'x');
    io.input_on_pipe = true;
    const std::vector<std::string> args = expand(std::vector<std::string>{"crc", "--brief", "@/check.bin", "-", "@/x.bin"});
    const ToolRun run = run_tool(args, io);
    EXPECT_EQ(run.out, expand("bb3d  @/check.bin\n2200  @/x.bin\n"));
    EXPECT_EQ(run.err, "vekimager-util: -: Cannot allocate memory\n");
    EXPECT_EQ(run.status, 1);
}

// ulimit -n 4: no descriptor is left for where the library's lines go. The
// message names what could not be opened; nothing was written, so it is no
// write error.
TEST(ToolMemory, NoDescriptorLeftForTheLibrarysLines) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const ToolRun run = run_tool({"--brief", "size", "zsl"}, limited(RLIMIT_NOFILE, 4));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vekimager-util: /dev/null: Too many open files\n");
    EXPECT_EQ(run.status, 1);
}

// ulimit -v: a file the address space cannot hold fails like any item.
TEST(ToolMemory, AddressSpaceTooSmallForTheFile) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const std::string big = ToolFiles::sparse("big300.bin", 300 * kMiB);
    const ToolRun run = run_tool(expand(std::vector<std::string>{"crc", "@/check.bin", big, "@/x.bin"}),
                                 limited(RLIMIT_AS, 200 * kMiB));
    EXPECT_EQ(run.out, expand("\ncrc is 47933\nbb3d  @/check.bin\n\ncrc is 8704\n2200  @/x.bin\n"));
    EXPECT_EQ(run.err, "vekimager-util: " + big + ": Cannot allocate memory\n");
    EXPECT_EQ(run.status, 1);
}

// A line too long for memory fails alone: it is skipped to its line feed
// (100 MiB under a 64 MiB data limit) or, when the reader holds it but
// nothing more fits (31 MB under 60000 KiB: no copy of it, nor a message
// quoting it), dropped; either way it is named by its number, the lines and
// items before and after it still count, and nothing aborts.
struct LongLineCase {
    const char *label;
    std::vector<std::string> args;
    std::string input;  // "<long>" stands for the long line
    bool input_on_pipe;
    std::string out;
    std::string err;
    long long line_bytes = 100 * kMiB;
    long long data_limit = 64 * kMiB;
};

void PrintTo(const LongLineCase &c, std::ostream *os) { *os << c.label; }

class LongLine : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(LongLine, FailsAlone) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const LongLineCase &c = GetParam();
    ToolIo io = limited(RLIMIT_DATA, c.data_limit);
    io.input = expand(c.input);
    io.input.replace(io.input.find("<long>"), 6, std::string(c.line_bytes, '7'));
    io.input_on_pipe = c.input_on_pipe;
    std::vector<std::string> args = expand(c.args);
    if (args.back() == "<list>") {
        ToolFiles::write("long.list", io.input);
        args.back() = expand("@/long.list");
    }
    const ToolRun run = run_tool(args, io);
    EXPECT_EQ(run.out, expand(c.out));
    EXPECT_EQ(run.err, expand(c.err));
    EXPECT_EQ(run.status, 1);
}

const std::string kHash0 = "5ea0023ba580604fc5319700c8fb3c16fb0e5bed";
const std::string kHash1 = "deef1f3640ddc86a7522491b7c733fc090b2e12b";
const std::string kList = "bb3d  @/check.bin\n<long>\njunk\n0000 *@/empty.bin\n";
// Well formed, so that its name is copied.
const std::string kListOfLongName = "bb3d  @/check.bin\n0000  <long>\n0000 *@/empty.bin\n";
constexpr long long kHeldLine = 31000000, kHeldLineLimit = 60000 * 1024LL;

INSTANTIATE_TEST_SUITE_P(
    Lines, LongLine,
    ::testing::Values(
        LongLineCase{"hash_between_lines", {"hash", "0", "-", "1"}, "1\n<long>\n0\n", true,
                     kHash0 + "  0\n" + kHash1 + "  1\n" + kHash0 + "  0\n" + kHash1 + "  1\n",
                     "vekimager-util: -: 2: Cannot allocate memory\n"},
        LongLineCase{"hash_last_line_without_line_feed", {"hash", "0", "-", "1"}, "<long>", true,
                     kHash0 + "  0\n" + kHash1 + "  1\n", "vekimager-util: -: 1: Cannot allocate memory\n"},
        LongLineCase{"size_brief_from_a_file", {"size", "--brief", "-"}, "zsl\n<long>\ncpp", false,
                     "96136  chromatix_3a_parms_type  zsl\n44344  chromatix_cpp_type  cpp\n",
                     "vekimager-util: -: 2: Cannot allocate memory\n"},
        LongLineCase{"check_list_file", {"crc", "-c", "<list>"}, kList, false, "@/check.bin: OK\n@/empty.bin: OK\n",
                     "vekimager-util: @/long.list: 2: Cannot allocate memory\n"
                     "vekimager-util: WARNING: 1 line is improperly formatted\n"},
        LongLineCase{"check_list_on_a_pipe", {"crc", "-c"}, kList, true, "@/check.bin: OK\n@/empty.bin: OK\n",
                     "vekimager-util: standard input: 2: Cannot allocate memory\n"
                     "vekimager-util: WARNING: 1 line is improperly formatted\n"},
        LongLineCase{"size_brief_line_held_but_not_copied", {"--brief", "size", "-"}, "zsl\n<long>\ncpp\n", true,
                     "96136  chromatix_3a_parms_type  zsl\n44344  chromatix_cpp_type  cpp\n",
                     "vekimager-util: -: 2: Cannot allocate memory\n", kHeldLine, kHeldLineLimit},
        LongLineCase{"hash_line_held_but_not_quoted", {"hash", "-", "1"}, "0\n<long>x\n0\n", true,
                     kHash0 + "  0\n" + kHash0 + "  0\n" + kHash1 + "  1\n",
                     "vekimager-util: -: 2: Cannot allocate memory\n", kHeldLine, kHeldLineLimit},
        LongLineCase{"check_list_name_held_but_not_copied", {"crc", "-c"}, kListOfLongName, true,
                     "@/check.bin: OK\n@/empty.bin: OK\n",
                     "vekimager-util: standard input: 2: Cannot allocate memory\n", kHeldLine, kHeldLineLimit}),
    [](const ::testing::TestParamInfo<LongLineCase> &info) { return info.param.label; });

// The largest block getCRC16 takes, mapped whole (under an emulator this is
// minutes of work, so only natively).
TEST(ToolMemory, LargestFileUnderTheDataLimit) {
    if (std::string(VEKIMAGER_TOOL_EMULATOR) != "")
        GTEST_SKIP() << "too slow under " VEKIMAGER_TOOL_EMULATOR;
    const std::string largest = ToolFiles::sparse("largest.bin", 2147483647LL);
    ToolIo io;
    if (limits_apply())
        io = limited(RLIMIT_DATA, 64 * kMiB);
    const ToolRun run = run_tool({"crc", "--brief", largest}, io);
    EXPECT_EQ(run.out, "0000  " + largest + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// A mapped file cut short under the tool raises SIGBUS in the CRC loop:
// that item fails and the next one still runs. The file is cut once the
// tool's mapping of it shows in /proc, seconds before the CRC could end.
TEST(ToolMemory, FileCutShortWhileMappedFailsAlone) {
    if (std::string(VEKIMAGER_TOOL_EMULATOR) != "")
        GTEST_SKIP() << "the emulator's own mapping of the file is not the tool's";
    const std::string shrinking = ToolFiles::sparse("shrinking.bin", 2147483647LL);
    ToolIo io;
    io.while_running = [&](pid_t pid) {
        const std::string maps = "/proc/" + std::to_string(pid) + "/maps";
        for (int i = 0; i < 20000; ++i) {
            std::ifstream in(maps);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (text.find(shrinking) != std::string::npos)
                break;
            ::usleep(500);
        }
        ::truncate(shrinking.c_str(), 4096);
    };
    const ToolRun run = run_tool(expand(std::vector<std::string>{"crc", "--brief", shrinking, "@/check.bin"}), io);
    EXPECT_EQ(run.out, expand("bb3d  @/check.bin\n"));
    EXPECT_EQ(run.err, "vekimager-util: " + shrinking + ": the file shrank while it was read\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
