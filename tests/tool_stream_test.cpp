// crc reads every input the same way, in pieces of what each read brings,
// with getCRC16 chained across them: the CRC at any boundary, inputs that
// grow or shrink while read, and exactly one library line per item, in
// order with the tool's own lines and messages.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "file_crc.h"
#include "models.h"
#include "run_tool.h"
#include "tool_files.h"
#include "tool_trace.h"

namespace {

constexpr size_t kRead = kReadSize;

uint16_t crc_of(const std::string &bytes) {
    return model::crc16_arc(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

// The lines of one item: the library's (unless BRIEF), then the tool's.
std::string lines_of(const std::string &bytes, const std::string &name, bool brief) {
    char text[64];
    const uint16_t crc = crc_of(bytes);
    std::snprintf(text, sizeof text, "\ncrc is %u\n", crc);
    std::string out = brief ? "" : text;
    std::snprintf(text, sizeof text, "%04x  ", crc);
    return out + text + name + "\n";
}

// Writes BYTES one at a time, each read alone: the next only once the pipe
// is empty again.
void feed_bytewise(int fd, const std::string &bytes) {
    for (const char c : bytes) {
        if (::write(fd, &c, 1) != 1)
            return;
        int queued = 1;
        for (int i = 0; i < 100000 && ::ioctl(fd, FIONREAD, &queued) == 0 && queued > 0; ++i)
            ::usleep(100);
    }
}

// The inputs whose ends fall on either side of a read's, and of a held-back
// piece's: every size from 0 to 4 bytes and around one and two full reads.
class Pieces : public ::testing::TestWithParam<size_t> {};

TEST_P(Pieces, CrcOfTheWholeInputWhateverTheBoundaries) {
    const size_t size = GetParam();
    const std::string bytes = pattern(size, static_cast<uint32_t>(size));
    const std::string name = "pieces-" + std::to_string(size) + ".bin";
    ToolFiles::write(name, bytes);
    const std::string path = expand("@/" + name);
    for (const bool brief : {false, true}) {
        const std::vector<std::string> crc = brief ? std::vector<std::string>{"crc", "--brief"}
                                                   : std::vector<std::string>{"crc"};
        std::vector<std::string> args = crc;
        args.push_back(path);
        const ToolRun file = run_tool(args);
        EXPECT_EQ(file.out, lines_of(bytes, path, brief)) << "file, brief " << brief;
        EXPECT_EQ(file.err, "");
        EXPECT_EQ(file.status, 0);
        for (const bool on_pipe : {false, true}) {
            ToolIo io;
            io.input = bytes;
            io.input_on_pipe = on_pipe;
            const ToolRun run = run_tool(crc, io);
            EXPECT_EQ(run.out, lines_of(bytes, "-", brief)) << "pipe " << on_pipe << ", brief " << brief;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.status, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Pieces,
                         ::testing::Values(0, 1, 2, 3, 4, kRead - 2, kRead - 1, kRead, kRead + 1, kRead + 2,
                                           2 * kRead + 1),
                         [](const ::testing::TestParamInfo<size_t> &info) { return std::to_string(info.param); });

// A pipe that brings one byte per read: a piece of one byte is never chained.
TEST(ToolStream, PipeWrittenAByteAtATime) {
    for (const std::string &bytes : {std::string(), std::string("1"), std::string("12"), std::string("123"),
                                     std::string("1234"), std::string("123456789"), pattern(40, 3)}) {
        ToolIo io;
        io.input_on_pipe = true;
        io.feed = [&](int fd) { feed_bytewise(fd, bytes); };
        const ToolRun run = run_tool({"crc"}, io);
        EXPECT_EQ(run.out, lines_of(bytes, "-", false)) << bytes.size() << " bytes";
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// One library line per item, its own, before the tool's line for it; every
// message after what came before it, both streams merged into one file.
TEST(ToolStream, LinesInOrderMergedIntoOneFile) {
    const std::string big = pattern(3 * kRead + 1, 7), piped = pattern(kRead + 1, 8);
    ToolFiles::write("stream-big.bin", big);
    ToolIo io;
    io.input = piped;
    io.input_on_pipe = true;
    io.merge_stderr = true;
    const ToolRun run = run_tool(expand(std::vector<std::string>{"crc", "@/check.bin", "@/none.bin", "@/stream-big.bin",
                                                                 "@/folder", "-", "@/x.bin"}),
                                 io);
    EXPECT_EQ(run.out, expand("\ncrc is 47933\nbb3d  @/check.bin\n"
                              "vekimager-util: @/none.bin: No such file or directory\n" +
                              lines_of(big, "@/stream-big.bin", false) +
                              "vekimager-util: @/folder: Is a directory\n" + lines_of(piped, "-", false) +
                              "\ncrc is 8704\n2200  @/x.bin\n"));
    EXPECT_EQ(run.status, 1);
}

// Check mode reads the listed files the same way.
TEST(ToolStream, CheckModeOverFilesOfManyPieces) {
    const std::string big = pattern(2 * kRead + 3, 9);
    ToolFiles::write("stream-check.bin", big);
    char line[32];
    std::snprintf(line, sizeof line, "%04x  ", crc_of(big));
    const ToolRun run = run_tool({"crc", "-c"}, expand(line + std::string("@/stream-check.bin\n")));
    EXPECT_EQ(run.out, expand("@/stream-check.bin: OK\n"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Waits until the tool (process PID) has PATH open and has read past its
// first buffer, and so has taken the file's size (a change made before that
// is only a file of another size); false after a minute. The bytes read are
// the process's, of all its threads (read or pread: the offset of a file
// read in pieces does not move), past what the loader and a small file read.
bool wait_until_reading(pid_t pid, const std::string &path) {
    const std::string proc = "/proc/" + std::to_string(pid);
    for (int i = 0; i < 120000; ++i) {
        bool open = false;
        if (DIR *fds = ::opendir((proc + "/fd").c_str())) {
            while (const dirent *entry = ::readdir(fds)) {
                char target[PATH_MAX];
                const ssize_t n = ::readlink((proc + "/fd/" + entry->d_name).c_str(), target, sizeof target);
                open |= n > 0 && std::string(target, static_cast<size_t>(n)) == path;
            }
            ::closedir(fds);
        }
        std::ifstream io(proc + "/io");
        std::string key;
        long long read = 0;
        if (open && io >> key >> read && key == "rchar:" && read > 2 * static_cast<long long>(kRead))
            return true;
        ::usleep(500);
    }
    return false;
}

// A regular file cut short while it is read fails alone: no line of its
// own nor of the library's, and the next file still runs.
TEST(ToolStream, FileCutShortWhileReadFailsAlone) {
    const std::string shrinking = ToolFiles::sparse("shrinking.bin", 1LL << 30);
    ToolIo io;
    io.while_running = [&](pid_t pid) {
        EXPECT_TRUE(wait_until_reading(pid, shrinking));
        EXPECT_EQ(::truncate(shrinking.c_str(), 4096), 0) << std::strerror(errno);
    };
    const ToolRun run = run_tool(expand(std::vector<std::string>{"crc", shrinking, "@/check.bin"}), io);
    EXPECT_EQ(run.out, expand("\ncrc is 47933\nbb3d  @/check.bin\n"));
    EXPECT_EQ(run.err, "vekimager-util: " + shrinking + ": the file shrank while it was read\n");
    EXPECT_EQ(run.status, 1);
}

// One byte short of where it ended is cut short too.
TEST(SlowToolStream, FileCutByOneByteFailsAlone) {
    const long long size = 1LL << 30;
    const std::string shrinking = ToolFiles::sparse("one_byte_shorter.bin", size);
    ToolIo io;
    io.while_running = [&](pid_t pid) {
        EXPECT_TRUE(wait_until_reading(pid, shrinking));
        EXPECT_EQ(::truncate(shrinking.c_str(), size - 1), 0) << std::strerror(errno);
    };
    const ToolRun run = run_tool({"crc", "--brief", shrinking}, io);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vekimager-util: " + shrinking + ": the file shrank while it was read\n");
    EXPECT_EQ(run.status, 1);
}

// A regular file that grows while it is read is read to its new end: zeros
// leave this CRC's register at 0, so the CRC is that of the bytes added.
TEST(ToolStream, FileThatGrowsIsReadToItsEnd) {
    const std::string growing = ToolFiles::sparse("growing.bin", 256LL << 20);
    ToolIo io;
    io.while_running = [&](pid_t pid) {
        EXPECT_TRUE(wait_until_reading(pid, growing));
        std::ofstream(growing, std::ios::binary | std::ios::app) << "123456789";
    };
    const ToolRun run = run_tool({"crc", growing}, io);
    EXPECT_EQ(run.out, "\ncrc is 47933\nbb3d  " + growing + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Reads FD into TEXT until it holds WANTED (with WANTED empty: until the
// end) or DEADLINE passes; false then.
bool read_until(int fd, std::string &text, const std::string &wanted, std::chrono::steady_clock::time_point deadline) {
    while (wanted.empty() || text.find(wanted) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p = {fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return wanted.empty() && n == 0;
        text.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// The sizes of the writes to descriptor 1 in an strace(1) log.
std::vector<size_t> write_sizes(const std::string &log) {
    std::vector<size_t> sizes;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.rfind("= ");
        if (line.rfind("write(1, ", 0) == 0 && at != std::string::npos)
            sizes.push_back(std::stoul(line.substr(at + 2)));
    }
    return sizes;
}

// Every write to standard output ends at the end of a line: an item's lines,
// the library's and the tool's, go out together in one write, and a line
// that would not fit in the buffer after the library's goes out after them
// (a path of 4084 bytes makes a tool line of 4091 bytes, which fits 4096
// alone but not after "\ncrc is 47933\n").
TEST(ToolStream, EveryWriteEndsAtALineEnd) {
    if (const char *why = why_no_trace())
        GTEST_SKIP() << why;
    const int dir = ::open(ToolFiles::dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    std::string deep;
    for (int i = 0; i < 16; ++i) {
        deep += std::string(250, 'd');
        ::mkdirat(dir, deep.c_str(), 0755);
        deep += '/';
    }
    deep += std::string(4084 - deep.size(), 'f');
    const int file = ::openat(dir, deep.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "123456789", 9), 9);
    ::close(file);
    ::close(dir);

    const std::string log = ToolFiles::dir + "/writes.log";
    ToolIo io = traced();
    io.cwd = ToolFiles::dir.c_str();
    const std::string check = "\ncrc is 47933\nbb3d  check.bin\n", x = "\ncrc is 8704\n2200  x.bin\n";
    const std::string library = "\ncrc is 47933\n", line = "bb3d  " + deep + "\n";
    ASSERT_EQ(line.size(), 4091u);
    // One job: each item as it ends. Several: items that end together share
    // a write, which still ends at a line's end.
    for (const char *jobs : {"-j1", "-j8"}) {
        const ToolRun run = run_tool(writes_of(log, {"crc", jobs, "check.bin", "x.bin", deep, "check.bin"}), io);
        EXPECT_EQ(run.out, check + x + library + line + check);
        EXPECT_EQ(run.status, 0);
        const std::vector<size_t> sizes = write_sizes(log);
        if (std::string(jobs) == "-j1") {
            EXPECT_EQ(sizes, (std::vector<size_t>{check.size(), x.size(), library.size(), line.size(), check.size()}));
            continue;
        }
        size_t end = 0;
        for (const size_t size : sizes) {
            end += size;
            EXPECT_LE(size, 4096u);
            EXPECT_EQ(run.out[end - 1], '\n') << "a write of " << size << " bytes ends at " << end;
        }
        EXPECT_EQ(end, run.out.size());
    }

    // Items given as arguments and read from standard input: one write each.
    ToolIo hashes = io;
    hashes.input = "3\n4\n";
    const ToolRun numbers = run_tool(writes_of(log, {"hash", "1", "-", "2"}), hashes);
    EXPECT_EQ(numbers.status, 0);
    ASSERT_EQ(numbers.out.size(), 4 * 44u) << numbers.out;
    EXPECT_EQ(write_sizes(log), std::vector<size_t>(4, 44));
}

// Each item of size and hash, given as an argument or as a line of
// standard input, goes out in a write of its own (with --brief the tool's
// stream writes each line as it comes): items held back in the buffer would
// go out in writes that end inside a line once they outgrow it.
TEST(ToolStream, EachItemOneWrite) {
    if (const char *why = why_no_trace())
        GTEST_SKIP() << why;
    const std::string cpp = "getsize is chromatix_cpp_type\ngetsize size 44344 \n";
    const std::string zsl = "getsize is chromatix_3a_parms_type\ngetsize size 96136 \n";
    const std::string hash0 = "5ea0023ba580604fc5319700c8fb3c16fb0e5bed  0\n";
    const std::string hash1 = "deef1f3640ddc86a7522491b7c733fc090b2e12b  1\n";
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"size", "cpp", "zsl", "-"}, {cpp, zsl, cpp, zsl}}, {{"hash", "0", "1", "-"}, {hash0, hash1, hash0, hash1}}};
    const std::string log = ToolFiles::dir + "/item_writes.log";
    for (const auto &[args, items] : cases) {
        ToolIo io = traced();
        io.input = args[0] == "size" ? "cpp\nzsl\n" : "0\n1\n";
        const ToolRun run = run_tool(writes_of(log, args), io);
        std::string out;
        std::vector<size_t> sizes;
        for (const std::string &item : items) {
            out += item;
            sizes.push_back(item.size());
        }
        EXPECT_EQ(run.out, out) << args[0];
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(write_sizes(log), sizes) << args[0];
    }
}

// On a terminal (a pseudo-terminal of script(1)'s) each line shows as it
// is done, even when the first write went to where the library's hidden
// lines go: the message and then the file's lines, with no message after
// them to flush them, are there while the tool waits for the terminal's
// input, and everything is in order.
TEST(ToolStream, LinesShowOnATerminalAsTheyAreDone) {
    if (::system("script --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs script(1), of the bsdutils package";
    const std::string big = pattern(2 * kRead, 11);
    ToolFiles::write("stream-terminal.bin", big);
    // No echo of what is typed and no carriage returns: the bytes as written.
    const std::string command = "stty -echo -onlcr && exec " + std::string(VEKIMAGER_TOOL_EMULATOR) + " " +
                                VEKIMAGER_TOOL_PATH + " crc " + expand("@/none.bin @/stream-terminal.bin -");
    int to_script[2], from_script[2];
    ASSERT_EQ(::pipe(to_script), 0);
    ASSERT_EQ(::pipe(from_script), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(to_script[0], STDIN_FILENO);
        ::dup2(from_script[1], STDOUT_FILENO);
        ::dup2(from_script[1], STDERR_FILENO);
        for (const int fd : {to_script[0], to_script[1], from_script[0], from_script[1]})
            ::close(fd);
        ::execlp("script", "script", "-q", "-e", "-c", command.c_str(), "/dev/null", static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    ::close(to_script[0]);
    ::close(from_script[1]);
    const std::string before_input = expand("vekimager-util: @/none.bin: No such file or directory\n") +
                                     lines_of(big, expand("@/stream-terminal.bin"), false);
    std::string text;
    EXPECT_TRUE(read_until(from_script[0], text, before_input, std::chrono::steady_clock::now() + std::chrono::seconds(30)))
        << "shown before the terminal's input: " << text;
    // A line ended by ^D, then ^D alone: the end of this input.
    const std::string typed = "123456789\x04\x04";
    EXPECT_EQ(::write(to_script[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    const std::string expected = before_input + "\ncrc is 47933\nbb3d  -\n";
    read_until(from_script[0], text, expected, std::chrono::steady_clock::now() + std::chrono::minutes(1));
    ::close(to_script[1]);
    read_until(from_script[0], text, "", std::chrono::steady_clock::now() + std::chrono::seconds(10));
    ::close(from_script[0]);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && (done = ::waitpid(pid, &status, WNOHANG)) == 0; ++i)
        ::usleep(10000);
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
