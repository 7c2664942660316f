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

// A line too long for memory makes an allocation throw: that item fails, the
// items before and after it print, and nothing aborts.
TEST(ToolMemory, LineTooLongForMemoryFailsAlone) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    ToolIo io = limited(RLIMIT_DATA, 64 * kMiB);
    io.input = std::string(100 * kMiB, '7');
    io.input_on_pipe = true;
    const ToolRun run = run_tool({"hash", "0", "-", "1"}, io);
    EXPECT_EQ(run.out, "5ea0023ba580604fc5319700c8fb3c16fb0e5bed  0\ndeef1f3640ddc86a7522491b7c733fc090b2e12b  1\n");
    EXPECT_EQ(run.err, "vekimager-util: -: Cannot allocate memory\n");
    EXPECT_EQ(run.status, 1);
}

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
