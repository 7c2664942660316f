// The tool under memory limits, as ulimit sets them: an input of any size
// goes through one small buffer, and memory that runs out fails one item
// with the system's reason while the items before and after it still print.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "models.h"
#include "run_tool.h"
#include "tool_files.h"

namespace {

constexpr long long kMiB = 1024 * 1024;

ToolIo limited(int resource, long long bytes) {
    ToolIo io;
    io.limits = {{resource, static_cast<rlim_t>(bytes)}};
    return io;
}

// ulimit -d 65536: a 300 MiB file is read through one small buffer, not
// into the heap.
TEST(SlowToolMemory, DataLimitSmallerThanTheFile) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const std::string big = ToolFiles::sparse("big300.bin", 300 * kMiB);
    const ToolRun run = run_tool({"crc", big, expand("@/check.bin")}, limited(RLIMIT_DATA, 64 * kMiB));
    EXPECT_EQ(run.out, "\ncrc is 0\n0000  " + big + "\n\ncrc is 47933\nbb3d  " + expand("@/check.bin") + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// A block of BYTES followed by its own CRC, low byte first, leaves the CRC
// register at 0, as any reflected CRC without a final exclusive or does.
std::string self_checking_block(size_t bytes) {
    std::string block(bytes, '\0');
    uint32_t seed = 1;
    for (char &c : block) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 23);
    }
    const uint16_t crc = model::crc16_arc(reinterpret_cast<const uint8_t *>(block.data()), block.size());
    block += static_cast<char>(crc & 0xff);
    block += static_cast<char>(crc >> 8);
    return block;
}

// ulimit -v 65536: a 1 GiB stream on a pipe, between two files, takes the
// memory of any other input. Its blocks are no multiple of the pipe's
// reads, so boundaries between reads fall inside them, where the register
// is not 0; the stream ends with the check string, so its CRC is 0xbb3d.
TEST(SlowToolMemory, GibibyteOnAPipeInAFixedAddressSpace) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const std::string block = self_checking_block(65533);
    ASSERT_EQ(model::crc16_arc(reinterpret_cast<const uint8_t *>(block.data()), block.size()), 0);
    const std::string end = "123456789";
    ToolIo io = limited(RLIMIT_AS, 64 * kMiB);
    io.input_on_pipe = true;
    io.feed = [&](int fd) {
        const long long blocks = 1024 * kMiB / static_cast<long long>(block.size());
        for (long long i = 0; i <= blocks; ++i) {
            const std::string &piece = i < blocks ? block : end;
            for (size_t done = 0; done < piece.size();) {
                const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
                if (n <= 0)
                    return;
                done += static_cast<size_t>(n);
            }
        }
    };
    const ToolRun run = run_tool(expand(std::vector<std::string>{"crc", "@/check.bin", "-", "@/x.bin"}), io);
    EXPECT_EQ(run.out,
              expand("\ncrc is 47933\nbb3d  @/check.bin\n\ncrc is 47933\nbb3d  -\n\ncrc is 8704\n2200  @/x.bin\n"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Waits until process PID has read BYTES in all (its rchar) and still runs;
// false once it has ended, or after two minutes.
bool still_reading_past(pid_t pid, long long bytes) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream stat(proc + "/stat");
        std::string id, name, state;
        if (!(stat >> id >> name >> state) || state == "Z")
            return false;
        std::ifstream counts(proc + "/io");
        std::string key;
        long long value = 0;
        while (counts >> key >> value)
            if (key == "rchar:" && value >= bytes)
                return true;
        ::usleep(1000);
    }
    return false;
}

// crc /dev/zero, in a 64 MiB address space, runs until it is stopped, as
// sha1sum /dev/zero does: past four times its address space, and then the
// signal ends it with nothing printed.
TEST(SlowToolMemory, EndlessDeviceRunsUntilStopped) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    ToolIo io = limited(RLIMIT_AS, 64 * kMiB);
    io.while_running = [](pid_t pid) {
        EXPECT_TRUE(still_reading_past(pid, 256 * kMiB)) << "crc /dev/zero";
        ::kill(pid, SIGTERM);
    };
    const ToolRun run = run_tool({"crc", "/dev/zero"}, io);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 128 + SIGTERM);

    std::fflush(nullptr);
    const pid_t peer = ::fork();
    if (peer == 0) {
        const struct rlimit limit = {64 * kMiB, 64 * kMiB};
        ::setrlimit(RLIMIT_AS, &limit);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ::execlp("sha1sum", "sha1sum", "/dev/zero", static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    EXPECT_TRUE(still_reading_past(peer, 256 * kMiB)) << "sha1sum /dev/zero";
    ::kill(peer, SIGTERM);
    int status = 0;
    ::waitpid(peer, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "sha1sum: " << status;
}

// ulimit -n: the tool needs descriptors 0 to 2 and one for each file it
// has open, as sha1sum does; the library's lines take none. At each limit
// what fits works, and what does not fails alone with the system's reason.
// Under 3 the loader needs the one a closed standard input (or standard
// error) leaves free; the tool then holds it, so that no file takes its
// place.
struct DescriptorCase {
    const char *label;
    rlim_t limit;
    std::vector<std::string> args;
    std::string input;  // closed under a limit of 3
    const char *out;  // null: any time of day
    std::string err;
    int status;
    bool close_stderr = false;  // under a limit of 3, rather than standard input
};

void PrintTo(const DescriptorCase &c, std::ostream *os) { *os << c.label; }

class DescriptorLimit : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(DescriptorLimit, WhatFitsWorks) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
#ifdef VEKIMAGER_TOOL_COVERAGE
    GTEST_SKIP() << "the coverage counters' files at exit need descriptors the limits leave out";
#endif
    const DescriptorCase &c = GetParam();
    ToolFiles::sparse("two_reads.bin", 1 * kMiB);
    ToolFiles::write("one.list", expand("bb3d  @/check.bin\n"));
    ToolIo io = limited(RLIMIT_NOFILE, static_cast<long long>(c.limit));
    io.input = c.input;
    io.close_stdin = c.limit == 3 && !c.close_stderr;
    io.close_stderr = c.close_stderr;
    const ToolRun run = run_tool(expand(c.args), io);
    if (c.out != nullptr) {
        EXPECT_EQ(run.out, expand(c.out));
    }
    EXPECT_EQ(run.err, expand(c.err));
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DescriptorLimit,
    ::testing::Values(
        DescriptorCase{"size_in_3", 3, {"--brief", "size", "zsl"}, "", "96136  chromatix_3a_parms_type  zsl\n", "", 0},
        DescriptorCase{"time_in_3", 3, {"time"}, "", nullptr, "", 0},
        DescriptorCase{"no_file_in_3", 3, {"--brief", "crc", "@/check.bin", "-"}, "", "",
                       "vekimager-util: @/check.bin: Too many open files\nvekimager-util: -: Bad file descriptor\n", 1},
        DescriptorCase{"no_file_in_3_with_standard_error_closed", 3, {"--brief", "crc", "@/check.bin", "-"},
                       "123456789", "bb3d  -\n", "", 1, true},
        DescriptorCase{"stdin_in_4", 4, {"crc", "-"}, "123456789", "\ncrc is 47933\nbb3d  -\n", "", 0},
        DescriptorCase{"files_of_many_reads_in_4", 4, {"crc", "@/two_reads.bin", "@/check.bin"}, "",
                       "\ncrc is 0\n0000  @/two_reads.bin\n\ncrc is 47933\nbb3d  @/check.bin\n", "", 0},
        DescriptorCase{"brief_in_4", 4, {"--brief", "crc", "@/check.bin"}, "", "bb3d  @/check.bin\n", "", 0},
        DescriptorCase{"list_but_no_file_in_4", 4, {"crc", "-c", "@/one.list"}, "", "@/check.bin: FAILED open or read\n",
                       "vekimager-util: @/check.bin: Too many open files\n"
                       "vekimager-util: WARNING: 1 listed file could not be read\n",
                       1},
        DescriptorCase{"list_and_file_in_5", 5, {"crc", "-c", "@/one.list"}, "", "@/check.bin: OK\n", "", 0}),
    [](const ::testing::TestParamInfo<DescriptorCase> &info) { return std::string(info.param.label); });

// With 0 to 2 all open, a limit of 3 leaves the loader no descriptor for the
// library, as the manual page says: no run starts, as none of sha1sum does.
TEST(DescriptorLimit, NoneLeftForTheLoaderInThree) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const ToolRun run = run_tool({"--brief", "size", "zsl"}, limited(RLIMIT_NOFILE, 3));
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(": error while loading shared libraries: libvekimager_utils.so: "), std::string::npos)
        << run.err;
    EXPECT_EQ(run.status, 127);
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
                     "vekimager-util: 'standard input': 2: Cannot allocate memory\n"
                     "vekimager-util: WARNING: 1 line is improperly formatted\n"},
        LongLineCase{"size_brief_line_held_but_not_copied", {"--brief", "size", "-"}, "zsl\n<long>\ncpp\n", true,
                     "96136  chromatix_3a_parms_type  zsl\n44344  chromatix_cpp_type  cpp\n",
                     "vekimager-util: -: 2: Cannot allocate memory\n", kHeldLine, kHeldLineLimit},
        LongLineCase{"hash_line_held_but_not_quoted", {"hash", "-", "1"}, "0\n<long>x\n0\n", true,
                     kHash0 + "  0\n" + kHash0 + "  0\n" + kHash1 + "  1\n",
                     "vekimager-util: -: 2: Cannot allocate memory\n", kHeldLine, kHeldLineLimit},
        LongLineCase{"check_list_name_held_but_not_copied", {"crc", "-c"}, kListOfLongName, true,
                     "@/check.bin: OK\n@/empty.bin: OK\n",
                     "vekimager-util: 'standard input': 2: Cannot allocate memory\n", kHeldLine, kHeldLineLimit}),
    [](const ::testing::TestParamInfo<LongLineCase> &info) { return info.param.label; });

// Under a 64 MiB data limit, a line of 24 MiB that getline holds but whose
// message, which quotes it, does not fit: that line fails alone and makes
// the status 1, though no item failed on its own.
TEST(ToolMemory, LineWhoseMessageDoesNotFitFailsAlone) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    ToolIo io = limited(RLIMIT_DATA, 64 * kMiB);
    io.input = "1\n" + std::string(24 * kMiB, '7') + "\n0\n";
    const ToolRun run = run_tool({"hash", "-"}, io);
    EXPECT_EQ(run.out, kHash1 + "  1\n" + kHash0 + "  0\n");
    EXPECT_EQ(run.err, "vekimager-util: -: 2: Cannot allocate memory\n");
    EXPECT_EQ(run.status, 1);
}

// The memory of a line too long for memory is given back once it is
// skipped: a line of 24 MB after one of 100 MiB, under a 64 MiB data limit,
// fits as it would alone.
TEST(ToolMemory, ALongLinesMemoryIsGivenBack) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    ToolIo io = limited(RLIMIT_DATA, 64 * kMiB);
    io.input = "zsl\n" + std::string(100 * kMiB, '7') + "\n" + std::string(24000000, 'c') + "pp\ncpp\n";
    io.input_on_pipe = true;
    const ToolRun run = run_tool({"size", "-"}, io);
    const std::string cpp = "getsize is chromatix_cpp_type\ngetsize size 44344 \n";
    EXPECT_EQ(run.out, "getsize is chromatix_3a_parms_type\ngetsize size 96136 \n" + cpp + cpp);
    EXPECT_EQ(run.err, "vekimager-util: -: 2: Cannot allocate memory\n");
    EXPECT_EQ(run.status, 1);
}

// Under a 64 MiB data limit, a listed name of 8 MiB, which no file can have,
// fails its file alone: its message, quoted, takes memory of its own size.
// One of 24 MiB, whose line, name and message do not all fit, fails its line
// alone, as a line too long for memory does.
TEST(ToolMemory, LongListedNameFailsAlone) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    for (const long long size : {8 * kMiB, 24 * kMiB}) {
        const std::string name(static_cast<size_t>(size), 'x');
        ToolFiles::write("long names.list",
                         expand("bb3d  @/check.bin\n0000  ") + name + expand("\n0000 *@/empty.bin\n"));
        const ToolRun run = run_tool({"crc", "-c", expand("@/long names.list")}, limited(RLIMIT_DATA, 64 * kMiB));
        const bool fits = size == 8 * kMiB;
        // Compared whole, shown in part: a failure need not print the name.
        const std::string out = expand("@/check.bin: OK\n") + (fits ? name + ": FAILED open or read\n" : "") +
                                expand("@/empty.bin: OK\n");
        const std::string err = (fits ? "vekimager-util: " + name + ": File name too long\n"
                                      : expand("vekimager-util: '@/long names.list': 2: Cannot allocate memory\n")) +
                                "vekimager-util: WARNING: 1 listed file could not be read\n";
        EXPECT_TRUE(run.out == out) << size << ": " << run.out.size() << " bytes: " << run.out.substr(0, 200);
        EXPECT_TRUE(run.err == err) << size << ": " << run.err.size() << " bytes: " << run.err.substr(0, 200);
        EXPECT_EQ(run.status, 1) << size;
    }
}

// A long name costs memory of about its own length, whatever form it takes:
// a listed name just past 15 MiB that its list line escapes and one of
// 16 MiB that its message quotes fail as no file can have such a name in an
// address space (ulimit -v) of 62 and 72 MiB, where the tool needs 54 to 57
// (gcc and clang, Debug and Release); a line of `hash -` just past 15 MiB,
// quoted in its message, fails as no number in 72 MiB, where it needs 54 to
// 56. Unescaping into a string that grows as it goes, quoting into one
// reserved a byte short, or quoting the line so, needs about 69, 88 and
// more than 72.
// --status keeps the list's run to the name's own message.
TEST(ToolMemory, LongNameCostsItsLengthOnce) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const std::string xs(15 * kMiB + 4095, 'x');
    std::string blanks(16 * kMiB, 'x');
    for (size_t i = 1; i < blanks.size(); i += 2)
        blanks[i] = ' ';
    struct Case {
        const char *label;
        std::vector<std::string> args;
        std::string input;
        std::string err;
        long long limit;
    };
    const std::vector<std::string> check = {"crc", "-c", "--status"};
    const std::vector<Case> cases = {
        {"escaped", check, "\\0000  " + xs + "\\\\\n", "vekimager-util: '" + xs + "\\': File name too long\n",
         62 * kMiB},
        {"quoted", check, "0000  " + blanks + "\n", "vekimager-util: '" + blanks + "': File name too long\n",
         72 * kMiB},
        {"shown", {"hash", "-"}, xs + "\n", "vekimager-util: \"" + xs + "\": not a decimal number\n", 72 * kMiB},
    };
    for (const Case &c : cases) {
        ToolIo io = limited(RLIMIT_AS, c.limit);
        io.input = c.input;
        const ToolRun run = run_tool(c.args, io);
        EXPECT_EQ(run.out, "") << c.label;
        // Compared whole, shown in part.
        EXPECT_TRUE(run.err == c.err) << c.label << ": " << run.err.size() << " bytes: " << run.err.substr(0, 100);
        EXPECT_EQ(run.status, 1) << c.label;
    }
}

// What an item takes (a descriptor, the line reader's memory) is given back
// when it is done: under ulimit -n 8, or in a 64 MiB address space, long
// runs of files, lists and lines each go through as they would alone, the
// files of more than one read (whose library lines are hidden) among them.
struct ManyItemsCase {
    const char *label;
    int resource;
    long long limit;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    // Standard input is INPUT this many times over, put together only when
    // the case runs: every process of this binary holds the whole table.
    int input_times = 1;
};

void PrintTo(const ManyItemsCase &c, std::ostream *os) { *os << c.label; }

std::string repeated(const std::string &text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

std::vector<std::string> repeated(std::vector<std::string> head, const std::vector<std::string> &items, int times) {
    for (int i = 0; i < times; ++i)
        head.insert(head.end(), items.begin(), items.end());
    return head;
}

class ManyItems : public ::testing::TestWithParam<ManyItemsCase> {};

TEST_P(ManyItems, EachGoesThrough) {
    if (!limits_apply())
        GTEST_SKIP() << "limits do not reach the tool in this build";
    const ManyItemsCase &c = GetParam();
    ToolFiles::sparse("many_reads.bin", 1 * kMiB);
    ToolFiles::write("many.list", expand("bb3d  @/check.bin\n0000  @/many_reads.bin\n"));
    ToolFiles::write("long_comment.list", "#" + std::string(4 * kMiB, 'c') + expand("\nbb3d  @/check.bin\n"));
    ToolIo io = limited(c.resource, c.limit);
    io.input = repeated(expand(c.input), c.input_times);
    const ToolRun run = run_tool(expand(c.args), io);
    EXPECT_EQ(run.out, expand(c.out));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

const std::vector<std::string> kTwoFiles = {"@/check.bin", "@/many_reads.bin"};
const std::string kTwoLines = "bb3d  @/check.bin\n0000  @/many_reads.bin\n";

INSTANTIATE_TEST_SUITE_P(
    Limits, ManyItems,
    ::testing::Values(
        ManyItemsCase{"crc_200_files_in_8_descriptors", RLIMIT_NOFILE, 8, repeated({"crc"}, kTwoFiles, 100), "",
                      repeated("\ncrc is 47933\nbb3d  @/check.bin\n\ncrc is 0\n0000  @/many_reads.bin\n", 100)},
        ManyItemsCase{"crc_brief_200_files_in_8_descriptors", RLIMIT_NOFILE, 8,
                      repeated({"crc", "--brief"}, kTwoFiles, 100), "", repeated(kTwoLines, 100)},
        ManyItemsCase{"check_50_lists_in_8_descriptors", RLIMIT_NOFILE, 8,
                      repeated({"crc", "-c"}, {"@/many.list"}, 50), "",
                      repeated("@/check.bin: OK\n@/many_reads.bin: OK\n", 50)},
        ManyItemsCase{"check_200_lines_in_8_descriptors", RLIMIT_NOFILE, 8, {"crc", "-c"}, repeated(kTwoLines, 100),
                      repeated("@/check.bin: OK\n@/many_reads.bin: OK\n", 100)},
        ManyItemsCase{"size_10000_lines_in_8_descriptors", RLIMIT_NOFILE, 8, {"--brief", "size", "-"},
                      repeated("zsl\ncpp\n", 5000),
                      repeated("96136  chromatix_3a_parms_type  zsl\n44344  chromatix_cpp_type  cpp\n", 5000)},
        ManyItemsCase{"hash_10000_lines_in_8_descriptors", RLIMIT_NOFILE, 8, {"hash", "-"}, repeated("0\n1\n", 5000),
                      repeated(kHash0 + "  0\n" + kHash1 + "  1\n", 5000)},
        ManyItemsCase{"crc_200_files_in_64_MiB", RLIMIT_AS, 64 * kMiB, repeated({"crc"}, kTwoFiles, 100), "",
                      repeated("\ncrc is 47933\nbb3d  @/check.bin\n\ncrc is 0\n0000  @/many_reads.bin\n", 100)},
        ManyItemsCase{"check_100_lists_of_a_4_MiB_line_in_64_MiB", RLIMIT_AS, 64 * kMiB,
                      repeated({"crc", "-c"}, {"@/long_comment.list"}, 100), "", repeated("@/check.bin: OK\n", 100)},
        ManyItemsCase{"size_lines_of_4_MiB_in_64_MiB", RLIMIT_AS, 64 * kMiB, {"size", "-"},
                      std::string(4 * kMiB, 'x') + "\n",
                      repeated("getsize is chromatix_parms_type\ngetsize size 70460 \n", 20), 20}),
    [](const ::testing::TestParamInfo<ManyItemsCase> &info) { return info.param.label; });

// Past 2147483647 bytes, the most one getCRC16 call takes, and past 3 GiB,
// under ulimit -v 65536 where limits reach the tool: a sparse file with data
// at both ends. Zero bytes turn the register through a cycle of 32767 (x has
// that order modulo this CRC's polynomial), so the model needs only the
// hole's length modulo 32767; the first check confirms the cycle.
class PastTwoGibibytes : public ::testing::TestWithParam<long long> {};

TEST_P(PastTwoGibibytes, SparseFileWithDataAtItsEnd) {
    const std::string head = "123456789", tail = "vekimager";
    const long long size = GetParam() + static_cast<long long>(tail.size());
    const long long hole = size - static_cast<long long>(head.size() + tail.size());
    const auto model_crc = [&](long long zeros) {
        const std::string bytes = head + std::string(static_cast<size_t>(zeros), '\0') + tail;
        return model::crc16_arc(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    };
    ASSERT_EQ(model_crc(32767 + 5), model_crc(5));
    const std::string path = ToolFiles::sparse("past" + std::to_string(GetParam()) + ".bin", size);
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file << head;
        file.seekp(size - static_cast<long long>(tail.size()));
        file << tail;
    }
    ToolIo io;
    if (limits_apply())
        io = limited(RLIMIT_AS, 64 * kMiB);
    const ToolRun run = run_tool({"crc", "--brief", path}, io);
    char line[16];
    std::snprintf(line, sizeof line, "%04x  ", model_crc(hole % 32767));
    EXPECT_EQ(run.out, line + path + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(SlowSizes, PastTwoGibibytes, ::testing::Values(2147483648LL, 3 * 1024 * kMiB),
                         [](const ::testing::TestParamInfo<long long> &info) { return std::to_string(info.param); });

}  // namespace
