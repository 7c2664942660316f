// The tool with its own allocations failing from the N-th one made in main
// on, or the N-th alone (fail_alloc_preload.c), for every N of a short run
// of each subcommand, up to one past the last: however it ends, the status is 0, 1 or 2, never a
// signal; stdout holds whole lines of the normal run only, in their order
// (never a wrong value, never half a line); every line on stderr is one of
// the tool's messages for memory run out, naming an item of the run; and
// the status is 0 exactly when the output is the normal
// run's, whole: an allocation that fails after the last item's line fails
// nothing, one that fails before it is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_tool.h"
#include "tool_files.h"

namespace {

struct SweepCase {
    const char *label;
    std::vector<std::string> args;
    std::string input;  // standard input
    // What may fail by name ("ITEM: Cannot allocate memory"), and the other
    // lines a failure here may give; "Cannot allocate memory" alone, for
    // the whole run, may always come.
    std::vector<std::string> items;
    std::vector<std::string> other_messages;
    // Files of a folder of the case's own, the run's working directory.
    std::vector<std::pair<std::string, std::string>> files = {};
    std::string cwd = {};
    // Read on several threads, which start as files wait and none is free:
    // how many allocations a run makes depends on the timing.
    bool threads = false;
};

void PrintTo(const SweepCase &c, std::ostream *os) { *os << c.label; }

// The clock is fixed, so that every run of time prints the same.
ToolIo io_for(const SweepCase &c, bool with_shim, const std::string &setting) {
    ToolIo io;
    io.input = c.input;
    io.cwd = c.cwd.empty() ? nullptr : c.cwd.c_str();
    // A fault that loops ends on a signal, not at a full disk.
    io.limits = {{RLIMIT_FSIZE, 1 << 20}, {RLIMIT_CPU, 10}};
    io.env = {std::string("LD_PRELOAD=") + VEKIMAGER_FAKE_TIME_PATH + (with_shim ? ":" VEKIMAGER_FAIL_ALLOC_PATH : ""),
              "VEKIMAGER_FAKE_TIME=1700000000 123456"};
    if (!setting.empty())
        io.env.push_back(setting);
    return io;
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether TEXT is whole lines, each one of NORMAL's, in NORMAL's order.
bool lines_in_order(const std::string &text, const std::string &normal) {
    if (!text.empty() && text.back() != '\n')
        return false;
    const std::vector<std::string> have = lines_of(text), want = lines_of(normal);
    size_t at = 0;
    for (const std::string &line : have) {
        while (at < want.size() && want[at] != line)
            ++at;
        if (at == want.size())
            return false;
        ++at;
    }
    return true;
}

// Whether every line of ERR is one of the messages C allows.
bool known_messages(const std::string &err, const SweepCase &c) {
    std::vector<std::string> allowed = {"Cannot allocate memory"};
    for (const std::string &item : c.items)
        allowed.push_back(expand(item) + ": Cannot allocate memory");
    for (const std::string &message : c.other_messages)
        allowed.push_back(expand(message));
    for (const std::string &line : lines_of(err))
        if (line.rfind("vekimager-util: ", 0) != 0 ||
            std::find(allowed.begin(), allowed.end(), line.substr(16)) == allowed.end())
            return false;
    return err.empty() || err.back() == '\n';
}

class AllocationSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(AllocationSweep, EveryFailureEndsCleanly) {
    SweepCase c = GetParam();
    ToolFiles::write("sweep.list", expand("bb3d  @/check.bin\n"));
    if (!c.files.empty())
        c.cwd = ToolFiles::write_folder(c.label, c.files);
    c.args = expand(c.args);
    const std::string count_path = ToolFiles::dir + "/" + c.label + ".count";

    // Counting alone changes nothing.
    const ToolRun plain = run_tool(c.args, io_for(c, false, ""));
    const ToolRun normal = run_tool(c.args, io_for(c, true, "VEKIMAGER_ALLOC_COUNT=" + count_path));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(plain.err, "");
    EXPECT_EQ(normal.out, plain.out);
    EXPECT_EQ(normal.err, plain.err);
    EXPECT_EQ(normal.status, plain.status);
    unsigned long count = 0;
    std::ifstream(count_path) >> count;
    ASSERT_GT(count, 0u) << "the shim counted no allocation";

    const auto clean = [&](const ToolRun &run) {
        return run.status >= 0 && run.status <= 2 && lines_in_order(run.out, plain.out) &&
               known_messages(run.err, c) && (run.status == 0) == (run.out == plain.out) &&
               (run.status == 0) == run.err.empty();
    };
    for (unsigned long n = 1; n <= count + 1; ++n) {
        const ToolRun run = run_tool(c.args, io_for(c, true, "VEKIMAGER_FAIL_ALLOC_FROM=" + std::to_string(n)));
        EXPECT_TRUE(clean(run)) << "allocation " << n << " of " << count << " on failing: status " << run.status
                                << "\nstdout:\n"
                                << run.out << "stderr:\n"
                                << run.err;
        // Every allocation failing ends the run before its first item.
        if (n == 1) {
            EXPECT_EQ(run.status, 1) << run.err;
        }
        // None failing: the normal run (with threads, the counting run showed
        // it, and past the count it may still fail, cleanly).
        if (n == count + 1 && !c.threads) {
            EXPECT_EQ(run.out, plain.out);
            EXPECT_EQ(run.status, 0);
        }
    }
    // One allocation failing alone, those after it succeeding: as clean.
    for (unsigned long n = 1; n <= count; ++n) {
        ToolIo io = io_for(c, true, "VEKIMAGER_FAIL_ALLOC_FROM=" + std::to_string(n));
        io.env.push_back("VEKIMAGER_FAIL_ALLOC_ONCE=1");
        const ToolRun run = run_tool(c.args, io);
        EXPECT_TRUE(clean(run)) << "allocation " << n << " of " << count << " alone failing: status " << run.status
                                << "\nstdout:\n"
                                << run.out << "stderr:\n"
                                << run.err;
    }
}

// A thousand files, whose library lines fill the stream that holds them
// more than once: per file nothing is allocated, so that none fails; on one
// thread and on every CPU.
SweepCase many_files(bool one_job) {
    SweepCase c{one_job ? "crc_many_files_one_job" : "crc_many_files", {"crc"}, "", {}, {}};
    if (one_job)
        c.args.push_back("-j1");
    c.threads = !one_job;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "f" + std::to_string(i);
        c.files.emplace_back(name, name);
        c.args.push_back(name);
        c.items.push_back(name);
    }
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AllocationSweep,
    ::testing::Values(
        SweepCase{"hash", {"hash", "0", "-1"}, "", {"\"0\"", "\"-1\""}, {}},
        SweepCase{"crc_brief_twice", {"--brief", "crc", "@/check.bin", "@/check.bin"}, "", {"@/check.bin"}, {}},
        SweepCase{"crc", {"crc", "@/check.bin"}, "", {"@/check.bin"}, {}},
        SweepCase{"crc_check",
                  {"crc", "-c", "@/sweep.list"},
                  "",
                  {"@/sweep.list", "@/check.bin"},
                  {"@/sweep.list: 1: Cannot allocate memory",
                   "@/sweep.list: no properly formatted checksum lines found",
                   "WARNING: 1 listed file could not be read"}},
        SweepCase{"size_brief_from_stdin",
                  {"--brief", "size", "-"},
                  "zsl\ncommon\ncpp\n",
                  {"\"-\"", "\"zsl\"", "\"common\"", "\"cpp\""},
                  {"-: 1: Cannot allocate memory", "-: 2: Cannot allocate memory", "-: 3: Cannot allocate memory"}},
        SweepCase{"size", {"size", "postproc"}, "", {"\"postproc\""}, {}},
        SweepCase{"time", {"time"}, "", {"time"}, {}},
        SweepCase{"time_brief", {"--brief", "time"}, "", {"time"}, {}}, many_files(true), many_files(false)),
    [](const ::testing::TestParamInfo<SweepCase> &info) { return std::string(info.param.label); });

// With standard error on standard output's file (2>&1), a run of one item
// shows what its stdout got, then its messages, whichever allocation fails:
// memory that runs out again while the item's own message quotes its long
// name leaves the run's last message, which must let the library's line
// out first too.
TEST(AllocationSweepMerged, MessagesComeAfterTheOutputBeforeThem) {
    const SweepCase c{"crc_merged", expand(std::vector<std::string>{"crc", "@/check.bin"}), "", {}, {}};
    const std::string count_path = ToolFiles::dir + "/merged.count";
    run_tool(c.args, io_for(c, true, "VEKIMAGER_ALLOC_COUNT=" + count_path));
    unsigned long count = 0;
    std::ifstream(count_path) >> count;
    ASSERT_GT(count, 0u) << "the shim counted no allocation";
    for (const bool once : {false, true}) {
        for (unsigned long n = 1; n <= count + 1; ++n) {
            ToolIo io = io_for(c, true, "VEKIMAGER_FAIL_ALLOC_FROM=" + std::to_string(n));
            if (once)
                io.env.push_back("VEKIMAGER_FAIL_ALLOC_ONCE=1");
            const ToolRun apart = run_tool(c.args, io);
            io.merge_stderr = true;
            const ToolRun merged = run_tool(c.args, io);
            EXPECT_EQ(merged.out, apart.out + apart.err)
                << "allocation " << n << " of " << count << (once ? " alone" : " on") << " failing";
            EXPECT_EQ(merged.status, apart.status);
        }
    }
}

// A write error with the memory running out from any allocation on, or at
// any one alone, the message's own among them: status 1 with the write
// error or the memory named, never a signal.
TEST(AllocationSweepOnAFullDisk, EveryFailureEndsCleanly) {
    const SweepCase c{"crc_full_disk", expand(std::vector<std::string>{"crc", "@/check.bin"}), "", {}, {}};
    const std::string count_path = ToolFiles::dir + "/full_disk.count";
    ToolIo counted = io_for(c, true, "VEKIMAGER_ALLOC_COUNT=" + count_path);
    counted.stdout_path = "/dev/full";
    const ToolRun normal = run_tool(c.args, counted);
    ASSERT_EQ(normal.err, "vekimager-util: write error: No space left on device\n");
    ASSERT_EQ(normal.status, 1);
    unsigned long count = 0;
    std::ifstream(count_path) >> count;
    ASSERT_GT(count, 0u) << "the shim counted no allocation";
    // The stream's buffer not had: the write fails for want of memory.
    const std::vector<std::string> allowed = {"vekimager-util: write error: No space left on device",
                                              "vekimager-util: write error: Cannot allocate memory",
                                              "vekimager-util: Cannot allocate memory",
                                              "vekimager-util: " + c.args[1] + ": Cannot allocate memory"};
    for (const bool once : {false, true}) {
        for (unsigned long n = 1; n <= count; ++n) {
            ToolIo io = io_for(c, true, "VEKIMAGER_FAIL_ALLOC_FROM=" + std::to_string(n));
            io.stdout_path = "/dev/full";
            if (once)
                io.env.push_back("VEKIMAGER_FAIL_ALLOC_ONCE=1");
            const ToolRun run = run_tool(c.args, io);
            const std::vector<std::string> lines = lines_of(run.err);
            const bool known = !lines.empty() && run.err.back() == '\n' &&
                               std::all_of(lines.begin(), lines.end(), [&](const std::string &line) {
                                   return std::find(allowed.begin(), allowed.end(), line) != allowed.end();
                               });
            EXPECT_TRUE(run.status == 1 && run.out.empty() && known)
                << "allocation " << n << " of " << count << (once ? " alone" : " on") << " failing: status "
                << run.status << "\nstderr:\n"
                << run.err;
        }
    }
}

// A message's quoted item takes its own size exactly: the escaped copy
// (N + 1 bytes with its terminator) and the quoted one (N + 3), no more. A
// word of 100000 letters given to hash is named in its message where no
// allocation may pass 100003 bytes, and at one byte less the memory runs out.
TEST(AllocationBound, MessageQuotesAnItemInItsOwnSize) {
    const std::string word(100000, 'x');
    const SweepCase c{"hash_long_word", {"hash", word}, "", {}, {}};
    const ToolRun fits = run_tool(c.args, io_for(c, true, "VEKIMAGER_FAIL_ALLOC_ABOVE=100003"));
    EXPECT_EQ(fits.err, "vekimager-util: \"" + word + "\": not a decimal number\n");
    EXPECT_EQ(fits.status, 1);
    const ToolRun short_by_one = run_tool(c.args, io_for(c, true, "VEKIMAGER_FAIL_ALLOC_ABOVE=100002"));
    EXPECT_EQ(short_by_one.err, "vekimager-util: Cannot allocate memory\n");
    EXPECT_EQ(short_by_one.status, 1);
}

// The library's lines are kept whole or fail their item: a library whose
// lines outgrow the capture's first buffer, with memory for them (the
// lines shown, status 0) and without (the item fails with the reason, no
// cut line).
TEST(AllocationBound, LibraryLinesThatCannotBeKeptFailTheirItem) {
    const std::string lines = "getsize is " + std::string(9989, 'k') + "\ngetsize size 12345 \n";
    for (const char *above : {"", "VEKIMAGER_FAIL_ALLOC_ABOVE=6000"}) {
        ToolIo io;
        io.env = {std::string("LD_PRELOAD=") + VEKIMAGER_FAKE_GETSIZE_PATH + ":" VEKIMAGER_FAIL_ALLOC_PATH,
                  "VEKIMAGER_FAKE_GETSIZE_LINES=" + lines};
        if (*above != '\0')
            io.env.push_back(above);
        const ToolRun run = run_tool({"size", "cpp", "zsl"}, io);
        if (*above == '\0') {
            EXPECT_TRUE(run.out == lines + lines) << run.out.size() << " bytes";
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.status, 0);
            continue;
        }
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vekimager-util: \"cpp\": Cannot allocate memory\nvekimager-util: \"zsl\": Cannot allocate memory\n");
        EXPECT_EQ(run.status, 1);
    }
}

// The same for crc's lines, on one thread and on eight: a getCRC16 that
// prints 100,000 bytes more before the library's line.
TEST(AllocationBound, CrcLinesThatCannotBeKeptFailTheirItem) {
    const std::string extra(100000, 'e');
    for (const char *jobs : {"-j1", "-j8"}) {
        for (const char *above : {"", "VEKIMAGER_FAIL_ALLOC_ABOVE=50000"}) {
            SCOPED_TRACE(std::string(jobs) + " " + above);
            ToolIo io;
            io.env = {std::string("LD_PRELOAD=") + VEKIMAGER_CRC_CALLS_PATH + ":" VEKIMAGER_FAIL_ALLOC_PATH,
                      "VEKIMAGER_CRC_EXTRA=" + extra};
            if (*above != '\0')
                io.env.push_back(above);
            const ToolRun run = run_tool(expand(std::vector<std::string>{"crc", jobs, "@/check.bin", "@/x.bin"}), io);
            if (*above == '\0') {
                EXPECT_TRUE(run.out == expand(extra + "\ncrc is 47933\nbb3d  @/check.bin\n" + extra +
                                              "\ncrc is 8704\n2200  @/x.bin\n"))
                    << run.out.size() << " bytes";
                EXPECT_EQ(run.status, 0) << run.err;
                continue;
            }
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, expand("vekimager-util: @/check.bin: Cannot allocate memory\n"
                                      "vekimager-util: @/x.bin: Cannot allocate memory\n"));
            EXPECT_EQ(run.status, 1);
        }
    }
}

}  // namespace
