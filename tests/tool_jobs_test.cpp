// crc on several threads: whatever -j, the same standard output, standard
// error (messages in their turn) and status as -j 1, for every line form and
// in check mode, over a tree of the inputs whose reading differs (sizes at
// the buffer's edges and past the split size, a FIFO, a directory, a read
// error, a missing file, names that need escaping, standard input); every
// input byte reaches getCRC16 once; a write error still ends the run where
// -j 1 ends it; and threads that cannot be made leave the output as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_crc.h"
#include "run_tool.h"
#include "tool_files.h"

namespace {

constexpr size_t kRead = kReadSize;

std::string pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251 + seed) & 0xff);
    return bytes;
}

// The tree, in a folder of its own, named as the tool is given them.
struct Input {
    std::string name;
    long long size;  // -1: not a regular file of the tree's own
};

const std::vector<Input> kTree = {
    {"empty", 0},
    {"one", 1},
    {"two", 2},
    {"buffer", static_cast<long long>(kRead)},
    {"buffer-1", static_cast<long long>(kRead - 1)},
    {"buffer+1", static_cast<long long>(kRead + 1)},
    {"split", static_cast<long long>(kSplitFrom)},
    {"split+odd", static_cast<long long>(kSplitFrom + kPieceSize + kRead + 3)},
    {"missing", -1},
    {"folder", -1},
    {"/proc/self/mem", -1},
    {"fifo", -1},
    {"line\nfeed", 5},
    {"back\\slash", 6},
    {"cr\r", 7},
};

std::string tree() { return ToolFiles::dir + "/jobs"; }

class ToolJobs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::mkdir(tree().c_str(), 0755);
        ::mkdir((tree() + "/folder").c_str(), 0755);
        ASSERT_EQ(::mkfifo((tree() + "/fifo").c_str(), 0644), 0);
        unsigned seed = 1;
        for (const Input &input : kTree)
            if (input.size >= 0)
                ToolFiles::write("jobs/" + input.name, pattern(static_cast<size_t>(input.size), seed++));
    }

    // The tool in the tree's folder; a writer feeds the FIFO once, when the
    // tool opens it (a run reads it once), and gives up once the tool has
    // ended.
    static ToolRun run(const std::vector<std::string> &args, ToolIo io = {}) {
        const std::string cwd = tree();
        io.cwd = cwd.c_str();
        bool ended = false;
        std::thread writer([&] {
            const std::string bytes = pattern(3 * kRead + 7, 99);
            int fd;
            while ((fd = ::open((tree() + "/fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
                if (__atomic_load_n(&ended, __ATOMIC_ACQUIRE))
                    return;
                else
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            ::fcntl(fd, F_SETFL, 0);
            for (size_t at = 0; at < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
                if (n <= 0)
                    break;
                at += static_cast<size_t>(n);
            }
            ::close(fd);
        });
        const ToolRun result = run_tool(args, io);
        __atomic_store_n(&ended, true, __ATOMIC_RELEASE);
        writer.join();
        return result;
    }

    // The tree's names; WITH_FIFO false leaves out the one input that can be
    // read once a run.
    static std::vector<std::string> names(bool with_fifo = true) {
        std::vector<std::string> all;
        for (const Input &input : kTree)
            if (with_fifo || input.name != "fifo")
                all.push_back(input.name);
        return all;
    }

    // ARGS with -j 1, then with each other count of jobs: the same run.
    static void expect_same_for_any_jobs(const std::vector<std::string> &args, const ToolIo &io = {}) {
        std::vector<std::string> one = args;
        one.insert(one.begin() + 1, "-j1");
        const ToolRun reference = run(one, io);
        for (const char *jobs : {"-j2", "-j8", "--jobs=3", ""}) {
            std::vector<std::string> many = args;
            if (*jobs != '\0')
                many.insert(many.begin() + 1, jobs);
            const ToolRun other = run(many, io);
            EXPECT_EQ(other.out, reference.out) << jobs;
            EXPECT_EQ(other.err, reference.err) << jobs;
            EXPECT_EQ(other.status, reference.status) << jobs;
            EXPECT_EQ(other.stdin_offset, reference.stdin_offset) << jobs;
        }
    }
};

TEST_F(ToolJobs, EveryFormTheSameAsOneJob) {
    const std::vector<std::vector<std::string>> forms = {{}, {"--brief"}, {"--tag"}, {"-z"}, {"-b"}, {"-t", "--brief"}};
    for (const std::vector<std::string> &form : forms) {
        std::vector<std::string> args = {"crc"};
        args.insert(args.end(), form.begin(), form.end());
        const std::vector<std::string> files = names();
        args.insert(args.end(), files.begin(), files.end());
        SCOPED_TRACE(form.empty() ? "default form" : form[0]);
        expect_same_for_any_jobs(args);
    }
}

// Standard input at its turn among the files: read once, then at its end.
TEST_F(ToolJobs, StandardInputAtItsTurn) {
    ToolIo io;
    io.input = pattern(2 * kRead + 5, 7);
    expect_same_for_any_jobs({"crc", "one", "-", "split+odd", "-", "buffer"}, io);
    io.input_on_pipe = true;
    expect_same_for_any_jobs({"crc", "--brief", "-", "fifo", "two", "-"}, io);
}

TEST_F(ToolJobs, CheckModeTheSameAsOneJob) {
    // A list of every regular file, with a bad line, a wrong CRC and a
    // missing file among them; a tagged one; one on standard input.
    std::vector<std::string> args = {"crc", "--brief", "-j1"};
    const std::vector<std::string> files = names(false);
    args.insert(args.end(), files.begin(), files.end());
    const ToolRun listed = run(args);
    ASSERT_EQ(listed.status, 1) << listed.err;
    ToolFiles::write("jobs/list", listed.out + "not a line\nffff  one\n0000  gone\n" + listed.out);
    args[1] = "--tag";
    ToolFiles::write("jobs/tagged", run(args).out);
    ToolIo io;
    io.input = listed.out;
    for (const std::vector<std::string> &options :
         std::vector<std::vector<std::string>>{{}, {"--quiet"}, {"--status"}, {"--strict"}, {"-w"}, {"--ignore-missing"}}) {
        std::vector<std::string> check = {"crc", "-c"};
        check.insert(check.end(), options.begin(), options.end());
        check.insert(check.end(), {"list", "-", "tagged", "list"});
        SCOPED_TRACE(options.empty() ? "no option" : options[0]);
        expect_same_for_any_jobs(check, io);
    }
}

// Every byte of every input reaches getCRC16 once: the lengths of the
// tool's calls add up to the inputs' sizes, with any number of jobs.
TEST_F(ToolJobs, EveryByteThroughTheLibraryOnce) {
    long long total = 0;
    std::vector<std::string> args = {"crc", "--brief"};
    for (const Input &input : kTree)
        if (input.size >= 0) {
            total += input.size;
            args.push_back(input.name);
        }
    const std::string log = ToolFiles::dir + "/jobs-calls.log";
    for (const char *jobs : {"-j1", "-j8"}) {
        ::unlink(log.c_str());
        ToolIo io = preloaded(VEKIMAGER_CRC_CALLS_PATH);
        io.env.push_back("VEKIMAGER_CRC_CALLS=" + log);
        std::vector<std::string> with = args;
        with.insert(with.begin() + 1, jobs);
        const ToolRun traced = run(with, io);
        EXPECT_EQ(traced.status, 0) << traced.err;
        std::ifstream lengths(log);
        long long sum = 0;
        for (long long length; lengths >> length;)
            sum += length;
        EXPECT_EQ(sum, total) << jobs;
    }
}

// A write error ends the run at the same byte, with the same message: the
// output a file that may grow to 1,000 bytes (SIGXFSZ ignored, so that the
// write fails with EFBIG instead).
TEST_F(ToolJobs, WriteErrorEndsTheRunWhereOneJobEndsIt) {
#ifdef VEKIMAGER_TOOL_COVERAGE
    GTEST_SKIP() << "the coverage counters' files at exit are bound by the file size limit too";
#endif
    std::vector<std::string> args = {"crc"};
    for (int i = 0; i < 100; ++i)
        args.insert(args.end(), {"one", "buffer+1"});
    const std::string path = ToolFiles::dir + "/jobs-out";
    const auto old = ::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> outputs;
    for (const char *jobs : {"-j1", "-j8"}) {
        ToolIo io;
        io.stdout_path = path.c_str();
        io.limits = {{RLIMIT_FSIZE, 1000}};
        std::vector<std::string> with = args;
        with.insert(with.begin() + 1, jobs);
        ToolFiles::write("jobs-out", "");
        const ToolRun cut = run(with, io);
        EXPECT_EQ(cut.err, "vekimager-util: write error: File too large\n") << jobs;
        EXPECT_EQ(cut.status, 1) << jobs;
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        outputs.push_back(text.str());
    }
    ::signal(SIGXFSZ, old);
    EXPECT_EQ(outputs[0].size(), 1000u);
    EXPECT_EQ(outputs[1], outputs[0]);
}

// Threads the system cannot make (an address space with room for few
// stacks) only mean fewer: the output of -j 1.
TEST_F(ToolJobs, ThreadsThatCannotBeMadeChangeNothing) {
    if (!limits_apply())
        GTEST_SKIP() << "memory limits do not reach the tool in this build";
    std::vector<std::string> args = {"crc", "-j1"};
    for (const Input &input : kTree)
        if (input.size >= 0)
            args.push_back(input.name);
    const ToolRun reference = run(args);
    args[1] = "-j1024";
    ToolIo io;
    io.limits = {{RLIMIT_AS, 96 << 20}};
    const ToolRun few = run(args, io);
    EXPECT_EQ(few.out, reference.out);
    EXPECT_EQ(few.err, reference.err);
    EXPECT_EQ(few.status, reference.status);
}

// An address space swept from where the libraries cannot load to past what
// eight jobs want (threads, their stacks, the window): no signal, and
// whatever runs out, lines of the normal run in their order and status 0
// exactly for the whole of it, every message the tool's own.
TEST_F(ToolJobs, AddressSpaceSweptWithEightJobs) {
    if (!limits_apply())
        GTEST_SKIP() << "memory limits do not reach the tool in this build";
#ifdef VEKIMAGER_TOOL_COVERAGE
    GTEST_SKIP() << "the coverage counters' own writes at exit need memory the limits leave out";
#endif
    std::vector<std::string> args = {"crc", "-j8"};
    for (int i = 0; i < 3; ++i)
        for (const Input &input : kTree)
            if (input.size >= 0)
                args.push_back(input.name);
    const ToolRun normal = run(args);
    ASSERT_EQ(normal.status, 0) << normal.err;
    for (rlim_t limit = 1 << 20; limit <= 160 << 20; limit += limit < (40 << 20) ? 1 << 20 : 8 << 20) {
        ToolIo io;
        io.limits = {{RLIMIT_AS, limit}};
        const ToolRun run_limited = run(args, io);
        SCOPED_TRACE(std::to_string(limit >> 20) + " MiB");
        // 127: the loader's message; just above it, the loader's own SIGSEGV
        // (no output), as the manual says.
        const bool loader = run_limited.status == 127 ||
                            (run_limited.status == 139 && run_limited.out.empty() && run_limited.err.empty());
        EXPECT_TRUE(run_limited.status == 0 || run_limited.status == 1 || loader) << run_limited.status;
        EXPECT_EQ(run_limited.status == 0, run_limited.out == normal.out);
        // Its lines, each of the normal run's, in their order.
        std::istringstream have(run_limited.out), want(normal.out);
        std::string line, wanted;
        bool in_order = true;
        while (in_order && std::getline(have, line))
            while ((in_order = static_cast<bool>(std::getline(want, wanted))) && wanted != line) {
            }
        EXPECT_TRUE(in_order && (run_limited.out.empty() || run_limited.out.back() == '\n'));
        std::istringstream err(run_limited.err);
        for (std::string line; std::getline(err, line);)
            EXPECT_TRUE(line.rfind("vekimager-util: ", 0) == 0 || loader) << line;
    }
}

// The threads a run starts, counted in /proc while the tool reads a FIFO
// the test holds open without writing: none for one file or with -j 1, at
// most N - 1 more with -j N, and by default more than one and no more than
// the CPUs the tool may run on.
TEST_F(ToolJobs, ThreadsAsAsked) {
#ifdef VEKIMAGER_TOOL_SANITIZED
    GTEST_SKIP() << "a sanitizer's own threads would be counted too";
#endif
    if (!std::string(VEKIMAGER_TOOL_EMULATOR).empty())
        GTEST_SKIP() << "the emulator's own threads would be counted too";
    cpu_set_t cpus;
    ASSERT_EQ(::sched_getaffinity(0, sizeof cpus, &cpus), 0);
    const int cpu_count = CPU_COUNT(&cpus);
    struct Case {
        std::vector<std::string> args;
        int at_least, at_most;
    };
    const std::vector<std::string> files = {"one", "two", "buffer", "buffer-1", "buffer+1", "empty"};
    std::vector<Case> cases = {{{"crc", "fifo"}, 1, 1}, {{"crc", "-j1", "fifo"}, 1, 1}, {{"crc", "-j3", "fifo"}, 1, 3},
                               {{"crc", "-j1", "fifo"}, 1, 1}, {{"crc", "-j3", "fifo"}, 2, 3}, {{"crc", "fifo"}, 2, cpu_count}};
    for (size_t i = 3; i < cases.size(); ++i)
        cases[i].args.insert(cases[i].args.end(), files.begin(), files.end());
    if (cpu_count < 2)
        cases.pop_back();
    for (const Case &c : cases) {
        int threads = 0;
        ToolIo io;
        const std::string cwd = tree();
        io.cwd = cwd.c_str();
        io.while_running = [&](pid_t pid) {
            int fd = -1;
            for (int i = 0; i < 300000 && fd < 0; ++i)
                if ((fd = ::open((tree() + "/fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
                    ::usleep(200);
            ASSERT_GE(fd, 0) << "the tool never opened the FIFO";
            // The files after the FIFO go to the threads meanwhile.
            ::usleep(200000);
            for (const auto &entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
                threads += entry.is_directory() ? 1 : 0;
            ::close(fd);
        };
        const ToolRun run = run_tool(c.args, io);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_GE(threads, c.at_least) << c.args[1];
        EXPECT_LE(threads, c.at_most) << c.args[1];
    }
}

// -j's value: a whole number from 1 to 1024, or a usage error.
TEST(ToolJobsValue, OnlyAWholeNumberOfJobs) {
    const std::string tail = "Try 'vekimager-util crc --help' for more information.\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"crc", "-j", "0"}, "invalid number of jobs \"0\" (1 to 1024)"},
        {{"crc", "-j1025"}, "invalid number of jobs \"1025\" (1 to 1024)"},
        {{"crc", "--jobs=-1"}, "invalid number of jobs \"-1\" (1 to 1024)"},
        {{"crc", "--jobs= 2"}, "invalid number of jobs \" 2\" (1 to 1024)"},
        {{"crc", "-j", "+2"}, "invalid number of jobs \"+2\" (1 to 1024)"},
        {{"crc", "-j", "2x"}, "invalid number of jobs \"2x\" (1 to 1024)"},
        {{"crc", "-j", ""}, "invalid number of jobs \"\" (1 to 1024)"},
        {{"crc", "-j", "99999999999"}, "invalid number of jobs \"99999999999\" (1 to 1024)"},
        {{"crc", "-j"}, "option \"-j\" needs a value"},
        {{"crc", "-c", "--jobs"}, "option \"--jobs\" needs a value"},
    };
    for (const auto &[args, message] : bad) {
        const ToolRun run = run_tool(args, ToolIo{});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vekimager-util: crc: " + message + "\n" + tail) << args.back();
        EXPECT_EQ(run.status, 2);
    }
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"crc", "--brief", "-j", "1024", "-"}, {"crc", "--brief", "--jobs", "007", "-"}, {"crc", "--brief", "--jo=1", "-"}}) {
        ToolIo io;
        io.input = "123456789";
        const ToolRun run = run_tool(args, io);
        EXPECT_EQ(run.out, "bb3d  -\n") << args[3];
        EXPECT_EQ(run.status, 0);
    }
}

}  // namespace
