// The tool at its edges, driven from outside: write errors in every line
// form, where a regular standard input is left, one write per item at the
// edge of the stream's buffer, a file cut short or regrown between two reads
// through a descriptor the test shares, a terminal that takes nothing, the
// library's line read back a byte at a time, and address-space limits from
// where the dynamic loader gives up to where the tool runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "file_crc.h"
#include "models.h"
#include "run_tool.h"
#include "tool_files.h"
#include "tool_trace.h"

// For the test names, as kUnwritableStdouts's cases are read.
void PrintTo(const UnwritableStdout &target, std::ostream *os) { *os << (target.closed ? "closed" : "/dev/full"); }

namespace {

constexpr size_t kRead = kReadSize;
const std::string kCheckLine = "\ncrc is 47933\n";  // the library's line for "123456789"

// The lines of one crc item: the library's (unless BRIEF), then the tool's.
std::string lines_of(const std::string &bytes, const std::string &name, bool brief) {
    const uint16_t crc = model::crc16_arc(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    char text[64];
    std::snprintf(text, sizeof text, "\ncrc is %u\n", crc);
    std::string out = brief ? "" : text;
    std::snprintf(text, sizeof text, "%04x  ", crc);
    return out + text + name + "\n";
}

// A pseudo-terminal pair: the test holds both ends, the slave in raw mode
// (bytes as written, no carriage returns added).
struct Terminal {
    int master = -1, slave = -1;
    std::string slave_path;
    Terminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        slave_path = ::ptsname(master);
        slave = ::open(slave_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw;
        if (slave >= 0 && ::tcgetattr(slave, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(slave, TCSANOW, &raw);
        }
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;
    ~Terminal() {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
    bool ok() const { return slave >= 0; }
    // What the master reads, until it holds SIZE bytes or a minute passes.
    std::string read(size_t size) const {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (text.size() < size) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p = {master, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            text.append(buf, static_cast<size_t>(n));
        }
        return text;
    }
};

// A write error in every line form, on a full device and on a closed
// standard output: one message with the system's reason, status 1, the run
// ended at the first item.

struct LineForm {
    const char *label;
    std::vector<std::string> args;
};

void PrintTo(const LineForm &form, std::ostream *os) { *os << form.label; }

class WriteErrors : public ::testing::TestWithParam<std::tuple<LineForm, UnwritableStdout>> {};

TEST_P(WriteErrors, OneMessageAndStatus1) {
    const auto &[form, target] = GetParam();
    ToolIo io;
    target.apply(io);
    const ToolRun run = run_tool(expand(form.args), io);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("vekimager-util: write error: ") + target.reason + "\n");
    EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    FormsAndTargets, WriteErrors,
    ::testing::Combine(
        ::testing::Values(LineForm{"zero", {"crc", "-z", "@/check.bin"}},
                          LineForm{"zero_two_files", {"crc", "-z", "@/check.bin", "@/x.bin"}},
                          LineForm{"zero_stdin", {"crc", "--zero", "-"}},
                          LineForm{"tag", {"crc", "--tag", "@/check.bin"}},
                          LineForm{"tag_zero", {"crc", "--tag", "-z", "@/check.bin", "@/x.bin"}},
                          LineForm{"brief", {"crc", "--brief", "@/check.bin"}},
                          LineForm{"plain", {"crc", "@/check.bin"}}),
        ::testing::ValuesIn(kUnwritableStdouts)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).label) + (std::get<1>(info.param).closed ? "_closed" : "_dev_full");
    });

// A regular standard input started at an offset: the first "-" reads it
// from there to its end, a second finds it at its end, and the shared
// offset is left exactly at the end, so that whatever reads it next loses
// nothing and reads nothing twice. SIZE is what lies past the offset: below,
// at and above one read, and many reads.

constexpr off_t kStart = 1000;

class StdinOffset : public ::testing::TestWithParam<size_t> {};

TEST_P(StdinOffset, ReadFromTheOffsetAndLeftAtTheEnd) {
    const size_t size = GetParam();
    const std::string before = pattern(static_cast<size_t>(kStart), 1), rest = pattern(size, 2);
    const off_t end = kStart + static_cast<off_t>(size);
    for (const bool brief : {false, true}) {
        SCOPED_TRACE(brief ? "--brief" : "plain");
        ToolIo io;
        io.input = before + rest;
        io.input_offset = kStart;
        const ToolRun twice = run_tool(brief ? std::vector<std::string>{"crc", "--brief", "-", "-"}
                                             : std::vector<std::string>{"crc", "-", "-"},
                                       io);
        EXPECT_EQ(twice.out, lines_of(rest, "-", brief) + lines_of("", "-", brief));
        EXPECT_EQ(twice.err, "");
        EXPECT_EQ(twice.status, 0);
        EXPECT_EQ(twice.stdin_offset, end);
        const ToolRun once = run_tool(brief ? std::vector<std::string>{"--brief", "crc", "-"}
                                            : std::vector<std::string>{"crc", "-"},
                                      io);
        EXPECT_EQ(once.out, lines_of(rest, "-", brief));
        EXPECT_EQ(once.status, 0);
        EXPECT_EQ(once.stdin_offset, end);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StdinOffset,
                         ::testing::Values(0, 1, kRead - 1, kRead, kRead + 1, 5 * kRead + 7),
                         [](const ::testing::TestParamInfo<size_t> &info) { return std::to_string(info.param); });

// One write per item at the edge of the stream's buffer (4096 bytes on a
// file here, 1024 on a terminal): an item whose lines come to exactly the
// buffer goes out in one write; one byte more, and the line that no longer
// fits after the one before it goes out after it, in a write of its own. A
// single line longer than the buffer goes out in writes that each end at a
// line's end or carry a whole buffer.
//
// In the words, "{KIND:N}" is an item whose output is N bytes: "crc" crc's
// plain item (the library's line and the tool's) of a file holding
// "123456789", "line" crc's --brief line of one, "zero" its -z line, and
// "size" size's --brief line of a name.

struct WriteEdgeCase {
    const char *label;
    bool on_terminal;  // standard output a terminal rather than a file
    size_t buffer;     // the stream's buffer the case is laid out for
    std::vector<std::string> words;
    std::vector<size_t> writes;  // empty: a line longer than the buffer
};

void PrintTo(const WriteEdgeCase &c, std::ostream *os) { *os << c.label; }

// A path of LENGTH bytes, relative to the folder DIR, to a file holding
// "123456789" (each name along it short enough for the file system).
std::string long_path(int dir, size_t length) {
    std::string path;
    while (length - path.size() > 250) {
        path += std::string(249, 'd');
        ::mkdirat(dir, path.c_str(), 0755);
        path += '/';
    }
    path += std::string(length - path.size(), 'f');
    const int file = ::openat(dir, path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0 || ::write(file, "123456789", 9) != 9) {
        std::perror(path.c_str());
        std::abort();
    }
    ::close(file);
    return path;
}

// WORD with its "{KIND:N}" made real, its files in the folder DIR: the word
// the tool gets, and the output it gives for it (the word itself and no
// output when it is not one).
std::pair<std::string, std::string> item_of(int dir, const std::string &word) {
    const size_t colon = word.find(':');
    if (word.empty() || word.front() != '{' || colon == std::string::npos)
        return {word, ""};
    const std::string kind = word.substr(1, colon - 1);
    const size_t size = std::stoul(word.substr(colon + 1));
    if (kind == "size") {
        const std::string name(size - 30, 'n');
        return {name, "70460  chromatix_parms_type  " + name + "\n"};
    }
    if (kind == "crc") {
        const std::string path = long_path(dir, size - kCheckLine.size() - 7);
        return {path, kCheckLine + "bb3d  " + path + "\n"};
    }
    const std::string path = long_path(dir, size - 7);
    return {path, "bb3d  " + path + (kind == "zero" ? '\0' : '\n')};
}

// The sizes of the writes to PATH in an strace(1) log of "-y" form.
std::vector<size_t> writes_to(const std::string &log, const std::string &path) {
    std::vector<size_t> sizes;
    std::ifstream in(log);
    const std::string call = "<" + path + ">, ";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.rfind("= ");
        if (line.find("write(") != std::string::npos && line.find(call) != std::string::npos && at != std::string::npos)
            sizes.push_back(std::stoul(line.substr(at + 2)));
    }
    return sizes;
}

class WriteEdges : public ::testing::TestWithParam<WriteEdgeCase> {};

TEST_P(WriteEdges, OneWritePerItem) {
    const WriteEdgeCase &c = GetParam();
    if (const char *why = why_no_trace())
        GTEST_SKIP() << why;
    const std::string folder = ToolFiles::write_folder(std::string("edges-") + c.label, {});
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    std::vector<std::string> words;
    std::string expected;
    for (const std::string &word : c.words) {
        const auto [real, out] = item_of(dir, word);
        words.push_back(real);
        expected += out;
    }
    ::close(dir);

    Terminal terminal;
    const std::string out_path = c.on_terminal ? terminal.slave_path : folder + "/out";
    if (c.on_terminal && !terminal.ok())
        GTEST_SKIP() << "no pseudo-terminal here";
    if (!c.on_terminal)
        ToolFiles::write(out_path.substr(ToolFiles::dir.size() + 1), "");
    struct stat st;
    ASSERT_EQ(::stat(out_path.c_str(), &st), 0);
    if (static_cast<size_t>(st.st_blksize) != c.buffer)
        GTEST_SKIP() << "laid out for a buffer of " << c.buffer << " bytes; this one's is " << st.st_blksize;

    const std::string log = folder + "/writes.log";
    ToolIo io = traced();
    io.cwd = folder.c_str();
    io.stdout_path = out_path.c_str();
    const ToolRun run = run_tool(writes_of(log, words, {"-f", "-y"}), io);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    std::string shown;
    if (c.on_terminal) {
        shown = terminal.read(expected.size());
    } else {
        std::ifstream in(out_path, std::ios::binary);
        shown.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(shown, expected);

    const std::vector<size_t> writes = writes_to(log, out_path);
    if (!c.writes.empty()) {
        EXPECT_EQ(writes, c.writes);
        return;
    }
    size_t at = 0;
    for (const size_t n : writes) {
        at += n;
        EXPECT_TRUE(n == c.buffer || (at <= expected.size() && (expected[at - 1] == '\n' || expected[at - 1] == '\0')))
            << "a write of " << n << " bytes ends inside a line, at " << at;
    }
    EXPECT_EQ(at, expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WriteEdges,
    ::testing::Values(
        WriteEdgeCase{"crc_item_of_a_buffer", false, 4096, {"crc", "{crc:4096}"}, {4096}},
        WriteEdgeCase{"crc_item_a_byte_over", false, 4096, {"crc", "{crc:4097}"}, {14, 4083}},
        WriteEdgeCase{"crc_items_of_a_buffer_each", false, 4096, {"crc", "{crc:4096}", "{crc:4096}"}, {4096, 4096}},
        WriteEdgeCase{"brief_crc_line_of_a_buffer", false, 4096, {"crc", "--brief", "{line:4096}"}, {4096}},
        WriteEdgeCase{"brief_crc_line_a_byte_over", false, 4096, {"crc", "--brief", "{line:4097}"}, {}},
        WriteEdgeCase{"brief_size_line_of_a_buffer", false, 4096, {"--brief", "size", "{size:4096}"}, {4096}},
        WriteEdgeCase{"brief_size_lines_of_a_buffer_each", false, 4096,
                      {"--brief", "size", "{size:4096}", "{size:4096}"}, {4096, 4096}},
        WriteEdgeCase{"brief_size_line_a_byte_over", false, 4096, {"--brief", "size", "{size:4097}"}, {}},
        WriteEdgeCase{"zero_lines_of_a_buffer", false, 4096, {"crc", "-z", "{zero:16}", "{zero:4080}"}, {16, 4080}},
        WriteEdgeCase{"zero_lines_a_byte_over", false, 4096, {"crc", "-z", "{zero:16}", "{zero:4081}"}, {16, 4081}},
        WriteEdgeCase{"terminal_crc_item_of_a_buffer", true, 1024, {"crc", "{crc:1024}"}, {1024}},
        WriteEdgeCase{"terminal_crc_item_a_byte_over", true, 1024, {"crc", "{crc:1025}"}, {14, 1011}},
        WriteEdgeCase{"terminal_brief_crc_line_of_a_buffer", true, 1024, {"crc", "--brief", "{line:1024}"}, {1024}},
        WriteEdgeCase{"terminal_zero_lines_of_a_buffer", true, 1024, {"crc", "-z", "{zero:16}", "{zero:1008}"},
                      {16, 1008}},
        WriteEdgeCase{"terminal_crc_line_of_1457", true, 1024, {"crc", "{crc:1471}"}, {}},
        WriteEdgeCase{"terminal_brief_crc_line_of_1457", true, 1024, {"crc", "--brief", "{line:1457}"}, {}}),
    [](const ::testing::TestParamInfo<WriteEdgeCase> &info) { return std::string(info.param.label); });

// A regular file on standard input, cut short, regrown or its offset
// moved while the tool reads it, through the descriptor the tool reads (the
// test holds a duplicate, with the same offset). A preloaded read() stops
// before and after each read of descriptor 0 and waits for the test to say
// go, so that each change comes exactly where the case puts it. The rule: a
// file whose first buffer was filled must, when it has been read to its
// end, reach where fstat then said it ended (its offset there counting as
// where it was read to), or, if it does not, still be that long; else it
// shrank while it was read. A shorter file was read whole.

// What the test does to the file before the tool's read BEFORE (2: once the
// first read's bytes are in the tool's hands), or with BEFORE 0 as the read
// that found the end returns; -1 (or 0 bytes) for each step it does not take.
struct Change {
    int before;
    off_t cut;       // ftruncate to this size
    off_t regrow;    // then ftruncate to this size again
    size_t append;   // then this many more bytes written past the end (not moving the offset)
    off_t seek;      // then the shared offset moved here
};

struct SharedCase {
    const char *label;
    size_t size;  // the file's size at the start
    std::vector<Change> changes;
    // The bytes the tool read, given the file's first bytes and the bytes
    // appended; null when the file shrank while it was read.
    std::string (*read)(const std::string &file, const std::string &appended);
};

void PrintTo(const SharedCase &c, std::ostream *os) { *os << c.label; }

constexpr size_t kSize = 3 * kRead + 5;

int pidfd_open(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
int pidfd_getfd(int pidfd, int fd) { return static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, fd, 0)); }

// Waits for the tool's next stop at a read of standard input: true with
// what it reported in REPORT (0 before a read, 1 after it; what the read
// returned); false when the tool has ended (or after a minute).
bool next_stop(int told, int pidfd, long long (&report)[2]) {
    pollfd p[2] = {{told, POLLIN, 0}, {pidfd, POLLIN, 0}};
    for (;;) {
        if (::poll(p, 2, 60000) <= 0)
            return false;
        if (p[0].revents & POLLIN)
            return ::read(told, report, sizeof report) == static_cast<ssize_t>(sizeof report);
        if (p[0].revents || p[1].revents)
            return false;
    }
}

class SharedStdin : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedStdin, ChangedWhileRead) {
    const SharedCase &c = GetParam();
    const std::string file = pattern(c.size, 5), appended = pattern(3 * kRead, 6);
    const std::string told_path = ToolFiles::dir + "/told-" + c.label, go_path = ToolFiles::dir + "/go-" + c.label;
    ASSERT_EQ(::mkfifo(told_path.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(go_path.c_str(), 0600), 0);
    // Opened so that neither open waits, nor the tool's opens of the other
    // ends; kept open until the tool has ended.
    const int told = ::open(told_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int go = ::open(go_path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(told, 0);
    ASSERT_GE(go, 0);

    ToolIo io = preloaded(VEKIMAGER_STEP_READ_PATH);
    io.env.push_back("VEKIMAGER_STEP_TOLD=" + told_path);
    io.env.push_back("VEKIMAGER_STEP_GO=" + go_path);
    io.input = file;
    int reads = 0, share_error = 0;
    size_t added = 0;
    std::vector<bool> done(c.changes.size(), false);
    io.while_running = [&](pid_t pid) {
        const int pidfd = pidfd_open(pid);
        const int open_error = errno;  // next_stop's calls may change it
        int fd = -1;
        bool at_end = false;
        for (long long report[2]; next_stop(told, pidfd, report);) {
            if (fd < 0 && (pidfd < 0 || (fd = pidfd_getfd(pidfd, STDIN_FILENO)) < 0)) {
                share_error = pidfd < 0 ? open_error : errno;
                break;
            }
            const bool before = report[0] == 0, end_now = !before && report[1] == 0 && !at_end;
            reads += before;
            at_end = at_end || end_now;
            for (size_t i = 0; i < c.changes.size(); ++i) {
                const Change &change = c.changes[i];
                if (!(before ? change.before == reads : end_now && change.before == 0))
                    continue;
                done[i] = true;
                if (change.cut >= 0) {
                    EXPECT_EQ(::ftruncate(fd, change.cut), 0);
                }
                if (change.regrow >= 0) {
                    EXPECT_EQ(::ftruncate(fd, change.regrow), 0);
                }
                if (change.append > 0) {
                    struct stat st;
                    EXPECT_EQ(::fstat(fd, &st), 0);
                    EXPECT_EQ(::pwrite(fd, appended.data() + added, change.append, st.st_size),
                              static_cast<ssize_t>(change.append));
                    added += change.append;
                }
                if (change.seek >= 0) {
                    EXPECT_EQ(::lseek(fd, change.seek, SEEK_SET), change.seek);
                }
            }
            if (::write(go, "g", 1) != 1)
                break;
        }
        // Whatever is left of the run goes on unstepped.
        ::close(go);
        if (fd >= 0)
            ::close(fd);
        if (pidfd >= 0)
            ::close(pidfd);
    };
    const ToolRun run = run_tool({"crc", "-"}, io);
    ::close(told);
    if (share_error != 0)
        GTEST_SKIP() << "no duplicate of the tool's descriptor here (pidfd_getfd): " << std::strerror(share_error);
    if (reads == 0)
        GTEST_SKIP() << "the tool's reads of standard input do not go through read()";
    for (size_t i = 0; i < c.changes.size(); ++i)
        EXPECT_TRUE(done[i]) << "the tool ended before its read " << c.changes[i].before;
    if (c.read == nullptr) {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vekimager-util: -: the file shrank while it was read\n");
        EXPECT_EQ(run.status, 1);
    } else {
        EXPECT_EQ(run.out, lines_of(c.read(file, appended.substr(0, added)), "-", false));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

std::string first_read(const std::string &file, const std::string &) { return file.substr(0, kRead); }
std::string all_of_it(const std::string &file, const std::string &appended) { return file + appended; }

INSTANTIATE_TEST_SUITE_P(
    Changes, SharedStdin,
    ::testing::Values(
        // Cut below what has been read: shrank, wherever the offset is left
        // short of where the file ended, one byte short too, and when the
        // cut comes as the end is found, fewer bytes read than it held.
        SharedCase{"cut_offset_moved_to_the_new_end", kSize, {{2, 4096, -1, 0, 4096}}, nullptr},
        SharedCase{"cut_offset_left", kSize, {{2, 4096, -1, 0, -1}}, nullptr},
        SharedCase{"cut_by_one_byte", kSize, {{3, kSize - 1, -1, 0, -1}}, nullptr},
        SharedCase{"skipped_ahead_then_cut_as_the_end_is_found", kSize,
                   {{2, -1, -1, 0, 2 * kRead + 1}, {0, 4096, -1, 0, 4096}}, nullptr},
        SharedCase{"skipped_ahead_then_cut_and_moved_to_the_start_as_the_end_is_found", kSize,
                   {{2, -1, -1, 0, 2 * kRead + 1}, {0, 4096, -1, 0, 0}}, nullptr},
        // As many bytes read as it held when the end is found: read whole.
        SharedCase{"cut_as_the_end_is_found", kSize, {{0, 4096, -1, 0, 4096}}, all_of_it},
        // Cut, but the offset moved to where the file ended: read to its end.
        SharedCase{"cut_offset_moved_to_the_old_end", kSize, {{2, 4096, -1, 0, kSize}}, first_read},
        // Cut and regrown to its first size: zeros read to its end; or, when
        // the end was found short and the file is regrown before the check,
        // what was read before the cut.
        SharedCase{"cut_and_regrown_to_its_size", kSize, {{2, 4096, kSize, 0, -1}},
                   [](const std::string &file, const std::string &) {
                       return file.substr(0, kRead) + std::string(kSize - kRead, '\0');
                   }},
        SharedCase{"cut_then_regrown_to_its_size_as_the_end_is_found", kSize,
                   {{2, 4096, -1, 0, 4096}, {0, -1, kSize, 0, -1}}, first_read},
        // Only the offset moved: whatever the reads brought.
        SharedCase{"offset_moved_ahead", kSize, {{2, -1, -1, 0, 2 * kRead + 1}},
                   [](const std::string &file, const std::string &) {
                       return file.substr(0, kRead) + file.substr(2 * kRead + 1);
                   }},
        SharedCase{"offset_moved_back", kSize, {{2, -1, -1, 0, 0}},
                   [](const std::string &file, const std::string &) { return file.substr(0, kRead) + file; }},
        SharedCase{"offset_moved_back_as_the_end_is_found", kSize, {{0, -1, -1, 0, 5}}, all_of_it},
        // Fewer bytes read than it held, its offset back short of its end,
        // but still as long as it was: read to its end.
        SharedCase{"skipped_ahead_then_moved_back_as_the_end_is_found", kSize,
                   {{2, -1, -1, 0, 2 * kRead + 1}, {0, -1, -1, 0, 5}},
                   [](const std::string &file, const std::string &) {
                       return file.substr(0, kRead) + file.substr(2 * kRead + 1);
                   }},
        // Grown: read to its new end.
        SharedCase{"grown", kSize, {{2, -1, -1, 9, -1}}, all_of_it},
        // As many bytes read as it first held, then cut: read whole.
        SharedCase{"cut_after_its_size_was_read", kSize, {{2, -1, -1, 0, 0}, {6, 4096, -1, 0, -1}},
                   [](const std::string &file, const std::string &) { return file.substr(0, kRead) + file; }},
        SharedCase{"one_buffer_then_cut", kRead, {{2, 10, -1, 0, 10}}, all_of_it},
        // The same at the documented buffer of 128 KiB, as numbers: 131072
        // bytes are one full buffer, read whole before the cut; 131584 are
        // more than one, and the cut leaves them short.
        SharedCase{"128_KiB_then_cut", 131072, {{2, 4096, -1, 0, -1}}, all_of_it},
        SharedCase{"128_KiB_and_512_bytes_then_cut", 131584, {{2, 4096, -1, 0, -1}}, nullptr},
        // Cut inside the second read's reach: its size then is no new end.
        SharedCase{"cut_into_the_second_read", kSize, {{2, kRead + 100, -1, 0, -1}}, nullptr},
        // Shorter than a buffer at the first read: read whole, whatever
        // becomes of it; unless it grows to fill the buffer, and its size
        // then is the one it must keep.
        SharedCase{"short_then_cut", 1000, {{2, 10, -1, 0, 10}}, all_of_it},
        SharedCase{"short_grown_past_a_buffer_then_cut", 1000,
                   {{2, -1, -1, 3 * kRead, -1}, {3, 4096, -1, 0, 4096}}, nullptr}),
    [](const ::testing::TestParamInfo<SharedCase> &info) { return std::string(info.param.label); });

// The reads of a regular standard input of 128 KiB and 5 bytes, under
// strace(1): the first asks for the whole 128 KiB buffer that
// docs/how-crc-reads.md documents, each after it for the room the two bytes
// held back leave, and the end is read as 0.
TEST(ToolEdges, ReadsAskForTheDocumentedBuffer) {
    if (const char *why = why_no_trace())
        GTEST_SKIP() << why;
    const std::string bytes = pattern(131072 + 5, 13), log = ToolFiles::dir + "/reads.log";
    ToolIo io = traced();
    io.input = bytes;
    const ToolRun run = run_tool({"-qq", "-e", "trace=read", "-e", "signal=none", "-s", "0", "-o", log,
                                  VEKIMAGER_TOOL_PATH, "--brief", "crc", "-"},
                                 io);
    EXPECT_EQ(run.out, lines_of(bytes, "-", true));
    EXPECT_EQ(run.status, 0);
    // Each read of descriptor 0 as "COUNT = RESULT".
    std::vector<std::string> reads;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t count = line.rfind(", "), close = line.rfind(')'), result = line.rfind("= ");
        if (line.rfind("read(0, ", 0) == 0 && count < close && close < result)
            reads.push_back(line.substr(count + 2, close - count - 2) + " = " + line.substr(result + 2));
    }
    EXPECT_EQ(reads, (std::vector<std::string>{"131072 = 131072", "131070 = 5", "131070 = 0"}));
}

// Help and the version on a terminal that takes nothing: standard output
// the slave of a pseudo-terminal, non-blocking, filled by the test until it
// took no more and then stopped (as by ^S), so that the room its reader's
// side frees later never reaches the tool.
TEST(ToolEdges, FullNonBlockingTerminal) {
    Terminal terminal;
    if (!terminal.ok())
        GTEST_SKIP() << "no pseudo-terminal here";
    const int full = ::open(terminal.slave_path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const std::string block(4096, 'f');
    size_t filled = 0;
    for (ssize_t n; (n = ::write(full, block.data(), block.size())) > 0;)
        filled += static_cast<size_t>(n);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_GT(filled, 0u);
    ASSERT_EQ(::tcflow(full, TCOOFF), 0);
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--help"}, {"crc", "--help"}, {"--version"}}) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        ToolIo io;
        io.stdout_fd = full;
        const ToolRun run = run_tool(args, io);
        EXPECT_EQ(run.err, "vekimager-util: write error: Resource temporarily unavailable\n");
        EXPECT_EQ(run.status, 1);
    }
    ::tcflow(full, TCOON);
    ::close(full);
}

// A read of standard input that fails for want of memory (strace injects
// ENOMEM into the first read of descriptor 0) is a line too long for memory:
// that line fails alone, named by its number, and the next ones are read.
TEST(ToolEdges, StdinReadOutOfMemoryFailsItsLineAlone) {
    if (const char *why = why_no_trace())
        GTEST_SKIP() << why;
    const std::string log = ToolFiles::dir + "/stdin-reads.log";
    struct Case {
        std::vector<std::string> args;
        std::string input, out;  // the first line's result lost
    };
    const std::vector<Case> cases = {
        {{"--brief", "size", "-"}, "zsl\ncpp\n", "44344  chromatix_cpp_type  cpp\n"},
        {{"hash", "-"}, "5\n7\n", model::hex(model::sha1("vkim7").data(), 20) + "  7\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        ToolIo io = traced();
        io.input = c.input;
        // Which read is the first of standard input: the loader's come before.
        std::vector<std::string> args = {"-qq", "-e", "trace=read", "-e", "signal=none", "-s", "0", "-o", log,
                                         VEKIMAGER_TOOL_PATH};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(run_tool(args, io).status, 0);
        std::ifstream in(log);
        size_t first = 0;
        std::string line;
        for (size_t n = 1; first == 0 && std::getline(in, line); ++n)
            if (line.rfind("read(0, ", 0) == 0)
                first = n;
        ASSERT_GT(first, 0u) << "no read of standard input traced";
        args[1] = "-e";
        args[2] = "inject=read:error=ENOMEM:when=" + std::to_string(first);
        const ToolRun run = run_tool(args, io);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "vekimager-util: -: 1: Cannot allocate memory\n");
        EXPECT_EQ(run.status, 1);
    }
}

// Whether process PID waits in a read of its standard input.
bool waits_in_stdin_read(pid_t pid) {
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fd;
    syscall >> number >> fd;
    return number == SYS_read && fd == "0x0";
}

// Standard input a terminal that hangs up while the program waits for the
// rest of a last line without its line feed (its read then fails with EIO):
// INPUT written, then the master closed once all of it is read and the
// program waits for more.
ToolRun run_on_hung_up_terminal(const std::vector<std::string> &args, const std::string &input,
                                const char *program = nullptr) {
    Terminal terminal;
    if (!terminal.ok() || ::write(terminal.master, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return {};
    // The written bytes reach the slave's queue a moment later: until they
    // are all there, an empty queue does not mean the program read them.
    const auto arrival = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int arrived = 0;
    while ((::ioctl(terminal.slave, FIONREAD, &arrived) != 0 || arrived != static_cast<int>(input.size())) &&
           std::chrono::steady_clock::now() < arrival)
        ::usleep(1000);
    ToolIo io;
    io.stdin_path = terminal.slave_path.c_str();
    io.program = program;
    io.while_running = [&](pid_t pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int queued = 1;
        while ((::ioctl(terminal.slave, FIONREAD, &queued) != 0 || queued != 0 || !waits_in_stdin_read(pid)) &&
               std::chrono::steady_clock::now() < deadline)
            ::usleep(1000);
        ::close(terminal.master);
        terminal.master = -1;
    };
    return run_tool(args, io);
}

// Such a read error fails the run with the system's reason, as sha1sum -c
// says "read error", after the lines read before it: lines of size - and
// hash -, and a list of crc -c -, beside sha1sum -c - on the same list.
TEST(ToolEdges, ReadErrorAfterALastLineWithoutItsLineFeed) {
    if (!std::string(VEKIMAGER_TOOL_EMULATOR).empty())
        GTEST_SKIP() << "the emulator's own calls would be seen in /proc, not the tool's";
    if (!Terminal().ok())
        GTEST_SKIP() << "no pseudo-terminal here";
    const std::string hash5 = model::hex(model::sha1("vkim5").data(), 20),
                      hash7 = model::hex(model::sha1("vkim7").data(), 20);
    const std::string stdin_error = "vekimager-util: -: Input/output error\n";
    const ToolRun hash = run_on_hung_up_terminal({"--brief", "hash", "-"}, "5\n7");
    EXPECT_EQ(hash.out, hash5 + "  5\n" + hash7 + "  7\n");
    EXPECT_EQ(hash.err, stdin_error);
    EXPECT_EQ(hash.status, 1);
    const ToolRun size = run_on_hung_up_terminal({"--brief", "size", "-"}, "cpp\nzsl");
    EXPECT_EQ(size.out, "44344  chromatix_cpp_type  cpp\n96136  chromatix_3a_parms_type  zsl\n");
    EXPECT_EQ(size.err, stdin_error);
    EXPECT_EQ(size.status, 1);

    const std::string file = expand("@/check.bin"), check_sha1 = model::hex(model::sha1("123456789").data(), 20);
    const ToolRun peer = run_on_hung_up_terminal({"-c", "-"}, check_sha1 + "  " + file + "\n" + check_sha1 + "  " + file,
                                                 "sha1sum");
    ASSERT_NE(peer.status, 127) << "sha1sum could not be run";
    EXPECT_EQ(peer.out, file + ": OK\n" + file + ": OK\n");
    EXPECT_EQ(peer.err, "sha1sum: 'standard input': read error\n");
    EXPECT_EQ(peer.status, 1);
    const ToolRun check = run_on_hung_up_terminal({"crc", "-c", "-"}, "bb3d  " + file + "\nbb3d  " + file);
    EXPECT_EQ(check.out, peer.out);
    EXPECT_EQ(check.err, "vekimager-util: 'standard input': read error: Input/output error\n");
    EXPECT_EQ(check.status, peer.status);
}

// Reads as a slow device or a signal brings them (a preloaded read() and
// pread() that bring a byte per call, or fail every other call with
// EINTR): the same CRC for a file and a regular standard input past two
// buffers, and for a file read in pieces on four threads, as the pieces
// after the first buffer come a byte at a time, and each interrupted read
// is tried again.
TEST(ToolEdges, ReadsOfAByteOrInterruptedGiveTheSameCrc) {
    const std::string bytes = pattern(2 * kRead + 5, 12);
    ToolFiles::write("slow_reads.bin", bytes);
    const std::string file = ToolFiles::dir + "/slow_reads.bin";
    // And a file read in pieces by four jobs, each piece through pread.
    const std::string big = pattern(kSplitFrom + kRead + 5, 13);
    ToolFiles::write("slow_pieces.bin", big);
    const std::string pieces = ToolFiles::dir + "/slow_pieces.bin";
    for (const char *shim : {VEKIMAGER_BYTE_READ_PATH, VEKIMAGER_EINTR_READ_PATH}) {
        SCOPED_TRACE(shim);
        ToolIo io = preloaded(shim);
        io.input = bytes;
        const ToolRun run = run_tool({"crc", "-j4", file, "-", pieces}, io);
        EXPECT_EQ(run.out, lines_of(bytes, file, false) + lines_of(bytes, "-", false) + lines_of(big, pieces, false));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// The calls of getCRC16 per input, their lengths logged by a preloaded
// getCRC16 that passes each on to the library: as docs/how-crc-reads.md
// has it, an input that fits the 128 KiB buffer takes one call, however
// its reads come (a byte each, from a preloaded read()); one that fills it
// takes one for all but the two bytes held back and one for those.
TEST(ToolEdges, InputThatFitsTheBufferTakesOneCall) {
    struct Case {
        const char *label;
        size_t size;
        bool byte_reads;
        std::string calls;
    };
    const std::string log = ToolFiles::dir + "/crc_calls.log";
    for (const Case &c : {Case{"empty", 0, false, "0\n"}, Case{"short", 3, false, "3\n"},
                          Case{"short_a_byte_a_read", 5, true, "5\n"},
                          Case{"one_byte_short_of_the_buffer", 131071, false, "131071\n"},
                          Case{"the_buffer", 131072, false, "131070\n2\n"}}) {
        SCOPED_TRACE(c.label);
        const std::string bytes = pattern(c.size, 14);
        ToolFiles::write("crc_calls.bin", bytes);
        std::remove(log.c_str());
        ToolIo io =
            preloaded(std::string(VEKIMAGER_CRC_CALLS_PATH) + (c.byte_reads ? ":" VEKIMAGER_BYTE_READ_PATH : ""));
        io.env.push_back("VEKIMAGER_CRC_CALLS=" + log);
        const ToolRun run = run_tool({"--brief", "crc", ToolFiles::dir + "/crc_calls.bin"}, io);
        EXPECT_EQ(run.out, lines_of(bytes, ToolFiles::dir + "/crc_calls.bin", true));
        EXPECT_EQ(run.status, 0);
        std::ifstream in(log);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.calls);
    }
}

// Standard input closed where /dev/null cannot be opened (a preloaded
// open() fails it, as a chroot without it does): descriptor 0 stays free, a
// file the tool opens takes it, and is read like any other.
TEST(ToolEdges, FileOpenedAsDescriptorZero) {
    ToolFiles::write("as_zero.bin", "123456789");
    ToolIo io = preloaded(VEKIMAGER_NO_DEV_NULL_PATH);
    io.close_stdin = true;
    const std::string file = ToolFiles::dir + "/as_zero.bin";
    const ToolRun run = run_tool({"--brief", "crc", file}, io);
    EXPECT_EQ(run.out, "bb3d  " + file + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Names at the system's bound on a path: one of PATH_MAX - 1 bytes, the
// longest the system opens, is read as any other (in crc and in a list);
// one of PATH_MAX bytes fails as the system fails it, and the rest go on.
TEST(ToolEdges, NamesUpToPathMax) {
    std::string longest = ToolFiles::dir + "/deep";
    ASSERT_EQ(::mkdir(longest.c_str(), 0755), 0);
    while (longest.size() + 1 + 250 < PATH_MAX - 1) {
        longest += "/" + std::string(249, 'd');
        ASSERT_EQ(::mkdir(longest.c_str(), 0755), 0);
    }
    longest += "/" + std::string(PATH_MAX - 1 - longest.size() - 1, 'f');
    ASSERT_EQ(longest.size(), size_t{PATH_MAX - 1});
    std::ofstream(longest, std::ios::binary) << "123456789";
    const std::string too_long = longest + "x";
    const ToolRun run = run_tool({"--brief", "crc", longest, too_long, longest});
    EXPECT_EQ(run.out, "bb3d  " + longest + "\nbb3d  " + longest + "\n");
    EXPECT_EQ(run.err, "vekimager-util: " + too_long + ": File name too long\n");
    EXPECT_EQ(run.status, 1);

    ToolFiles::write("longest.list", "bb3d  " + longest + "\n0000  " + too_long + "\n");
    const ToolRun check = run_tool({"crc", "-c", ToolFiles::dir + "/longest.list"});
    EXPECT_EQ(check.out, longest + ": OK\n" + too_long + ": FAILED open or read\n");
    EXPECT_EQ(check.err, "vekimager-util: " + too_long + ": File name too long\n"
                         "vekimager-util: WARNING: 1 listed file could not be read\n");
    EXPECT_EQ(check.status, 1);
}

// The library's time line read back a byte per read (a preloaded read()
// that brings no more, from any descriptor): the same lines.
TEST(ToolEdges, TimeLineReadBackAByteAtATime) {
    struct Row {
        std::vector<std::string> args;
        const char *clock;
        std::string out, err;
        int status;
    };
    const std::vector<Row> rows = {
        {{"time"}, "1700000000 123456", "gettimeofday return tv_sec 1700000000 tv.tv_usec 123456\n", "", 0},
        {{"time", "--brief"}, "1700000000 123456", "1700000000.123456\n", "", 0},
        {{"--brief", "time"}, "-1 999999", "-0.000001\n", "", 0},
        {{"time"}, "fail", "gettimeofday failed\ngettimeofday return tv_sec 0 tv.tv_usec 0\n",
         "vekimager-util: time: gettimeofday failed\n", 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.clock) + (row.args.size() > 1 ? " brief" : ""));
        ToolIo io = preloaded(VEKIMAGER_FAKE_TIME_PATH ":" VEKIMAGER_BYTE_READ_PATH);
        io.env.push_back(std::string("VEKIMAGER_FAKE_TIME=") + row.clock);
        const ToolRun run = run_tool(row.args, io);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.status, row.status);
    }
}

// The address-space limit (ulimit -v) swept a page at a time, from where the
// dynamic loader cannot map the libraries to well past where the command
// first succeeds. At every limit the run ends in one of: 127 with the
// loader's message; status 1 with the tool's own messages; the command's
// full output and status 0; or a SIGSEGV that the loader itself takes (no
// output at all, and the same limit under LD_DEBUG=files shows the loader
// never calling an initialiser or handing over to the program). Nothing
// aborts. Returns the bands of limits when any is wrong, else nothing.
std::string sweep(const std::vector<std::string> &args) {
    constexpr rlim_t kKiB = 1024, kPage = 4 * kKiB;
    const auto run_at = [&](rlim_t limit, const std::vector<std::string> &env = {}) {
        ToolIo io;
        io.limits = {{RLIMIT_AS, limit}};
        io.env = env;
        return run_tool(args, io);
    };
    const ToolRun unlimited = run_tool(args);
    if (unlimited.status != 0)
        return "fails with no limit: " + unlimited.err;
    // glibc 2.36's loader refuses in either words, by where the limit falls.
    const auto loader_refused = [](const ToolRun &run) {
        return run.status == 127 && run.out.empty() &&
               (run.err.find(": error while loading shared libraries: ") != std::string::npos ||
                run.err.find("cannot allocate TLS data structures for initial thread") != std::string::npos);
    };
    // The lowest limit at which it succeeds, to a page.
    rlim_t low = 1024 * kKiB, high = 256 * 1024 * kKiB;
    if (run_at(high).status != 0)
        return "fails under a 256 MiB limit";
    while (high - low > kPage) {
        const rlim_t middle = (low + high) / 2 / kPage * kPage;
        (run_at(middle).status == 0 ? high : low) = middle;
    }
    // Down from there to where the loader refuses.
    rlim_t start = high;
    while (start > 64 * kKiB && !loader_refused(run_at(start)))
        start -= 16 * kKiB;
    if (start <= 64 * kKiB)
        return "the loader never refuses below " + std::to_string(high / kKiB) + " KiB";

    // Limits in bands of one verdict each, a wrong one marked.
    std::string bands, last;
    bool any_wrong = false, last_ok = true;
    rlim_t band_start = start, limit = start;
    const auto end_band = [&] {
        bands += (last_ok ? "  " : "  WRONG ") + std::to_string(band_start / kKiB) + "-" +
                 std::to_string((limit - kPage) / kKiB) + " KiB: " + last + "\n";
    };
    for (; limit <= high + 256 * kKiB; limit += kPage) {
        const ToolRun run = run_at(limit);
        std::string verdict;
        bool ok = true;
        if (loader_refused(run)) {
            verdict = "127, the loader's message";
        } else if (run.status == 0 && run.out == unlimited.out && run.err.empty()) {
            verdict = "0, the full output";
        } else if (run.status == 1 && !run.err.empty() && run.err.back() == '\n') {
            std::istringstream lines(run.err);
            for (std::string line; std::getline(lines, line);)
                ok = ok && line.rfind("vekimager-util: ", 0) == 0;
            verdict = "1, " + run.err.substr(0, run.err.find('\n'));
        } else if (run.status == 128 + SIGSEGV && run.out.empty() && run.err.empty()) {
            const ToolRun debug = run_at(limit, {"LD_DEBUG=files"});
            ok = (debug.status == 128 + SIGSEGV || debug.status == 127) &&
                 debug.err.find("calling init:") == std::string::npos &&
                 debug.err.find("transferring control:") == std::string::npos;
            verdict = ok ? "139, in the loader" : "139, after the loader";
        } else {
            ok = false;
            verdict = std::to_string(run.status) + ", \"" + run.err.substr(0, run.err.find('\n')) + "\"";
        }
        if (limit != start && (verdict != last || ok != last_ok)) {
            end_band();
            band_start = limit;
        }
        last = verdict;
        last_ok = ok;
        any_wrong = any_wrong || !ok;
    }
    end_band();
    return any_wrong ? bands : "";
}

TEST(ToolEdges, AddressSpaceSweepFromTheLoaderUp) {
#ifdef VEKIMAGER_TOOL_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory alone exceeds these limits";
#endif
#ifdef VEKIMAGER_TOOL_COVERAGE
    GTEST_SKIP() << "the coverage counters' own writes at exit need memory the limits leave out";
#endif
    if (std::string(VEKIMAGER_TOOL_EMULATOR) != "")
        GTEST_SKIP() << "an emulator takes the limit for itself";
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--help"}, expand(std::vector<std::string>{"crc", "@/check.bin"})}) {
        const std::string wrong = sweep(args);
        EXPECT_TRUE(wrong.empty()) << args[0] << ", limits swept:\n" << wrong;
    }
}

}  // namespace
