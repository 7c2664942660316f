// shell_quoted beside coreutils' sha1sum itself: the same names given to both,
// under LC_ALL=C and C.UTF-8, sha1sum's message for each missing file
// compared byte for byte with the one built from shell_quoted. A short table of
// sha1sum's answers also runs where sha1sum is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "capture_stdout.h"
#include "quote_name.h"

namespace {

using namespace std::string_literals;

const char *const kLocales[] = {"C", "C.UTF-8"};

// The name as a C string literal would write it, for failure messages.
std::string printable(const std::string &text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The whole process in LOCALE while it lives, back in C afterwards.
class InLocale {
public:
    explicit InLocale(const char *locale) : ok_(std::setlocale(LC_ALL, locale) != nullptr) {}
    ~InLocale() { std::setlocale(LC_ALL, "C"); }
    InLocale(const InLocale &) = delete;
    InLocale &operator=(const InLocale &) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

struct Known {
    std::string name;
    std::string in_c;
    std::string in_utf8;
};

// Answers of sha1sum 9.1 (Debian 12), one per rule or slip.
const Known kKnown[] = {
    {"plain-name_1.bin", "plain-name_1.bin", "plain-name_1.bin"},
    {"", "''", "''"},
    {"my list", "'my list'", "'my list'"},
    {"standard input", "'standard input'", "'standard input'"},
    {"a:b", "'a:b'", "'a:b'"},
    {"~x", "'~x'", "'~x'"},
    {"x~#{}", "x~#{}", "x~#{}"},
    {"{", "'{'", "'{'"},
    {"a\nb", "'a'$'\\n''b'", "'a'$'\\n''b'"},
    {"\t\x7f", "''$'\\t\\177'", "''$'\\t\\177'"},
    {"'", "\"'\"", "\"'\""},
    {"it's 5:0", "\"it's 5:0\"", "\"it's 5:0\""},
    {"it's $5", "'it'\\''s $5'", "'it'\\''s $5'"},
    {"a'\x01", "'''a'\\'''$'\\001'", "'''a'\\'''$'\\001'"},
    {"\x01'\x01", "'\\001'\\'''$'\\001'", "'\\001'\\'''$'\\001'"},
    {"\xc3\xa9", "''$'\\303\\251'", "\xc3\xa9"},
    {"\xc3\xa9'", "''$'\\303\\251'\\'''", "\"\xc3\xa9'\""},
    {"\xc3\xa9'\xc3", "'\\303\\251'\\'''$'\\303'", "'''\xc3\xa9'\\'''$'\\303'"},
    {"\xe2\xc3\xa9", "''$'\\342\\303\\251'", "''$'\\342''\xc3\xa9'"},
    {"\xf0\x9f\x98", "''$'\\360\\237\\230'", "''$'\\360\\237\\230'"},
    {"\xc2\x85 \xc2\xa0", "''$'\\302\\205'' '$'\\302\\240'", "''$'\\302\\205'' \xc2\xa0'"},
};

TEST(QuoteName, GivesSha1sumsKnownAnswers) {
    for (const Known &k : kKnown) {
        {
            const InLocale c("C");
            EXPECT_EQ(shell_quoted(k.name), k.in_c) << printable(k.name) << " under C";
        }
        const InLocale utf8("C.UTF-8");
        ASSERT_TRUE(utf8.ok()) << "no C.UTF-8 locale";
        EXPECT_EQ(shell_quoted(k.name), k.in_utf8) << printable(k.name) << " under C.UTF-8";
    }
}

// A message quotes its name before it names the error.
TEST(QuoteName, LeavesErrnoAsItWas) {
    const InLocale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok()) << "no C.UTF-8 locale";
    errno = ENOENT;
    const std::string quoted = shell_quoted("\x80 \xc3");
    const int after = errno;
    EXPECT_EQ(quoted, "''$'\\200'' '$'\\303'");
    EXPECT_EQ(after, ENOENT);
}

// Names that no file in an empty folder has: no '/', not ".", ".." or "-"
// (standard input). The table's names, every byte first, inside, last and
// alone, then short random words of the bytes that change the quoting.
std::vector<std::string> missing_names() {
    std::set<std::string> names;
    for (const Known &k : kKnown)
        names.insert(k.name);
    for (const char *extra :
         {" ", "\\", "\"", "a\"\nb", "'a'", "''", "'\n'", "\n'b", "a\n\t\\b", "#'", "'#", "~'", "a'~", "-x",
          "--", "x=y", "x!", "*", "\r\n", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf", "\xe2\x80\x8b",
          "\xe2\x80\xa8", "\xcd\xb8", "a\xcc\x81", "\xef\xbb\xbf", "\xf0\x9f\x98\x80'\n"})
        names.insert(extra);
    for (int byte = 1; byte < 256; ++byte) {
        const std::string c(1, static_cast<char>(byte));
        for (const std::string &name : {c, c + "x", "x" + c + "x", "x" + c})
            names.insert(name);
    }
    // Past 255 bytes (too long for a file name) and past the 256-byte buffer
    // coreutils starts quoting into.
    names.insert("a'" + std::string(200, '\x01') + std::string(100, 'x') + "\x01");
    names.insert("\x01'" + std::string(1000, '\x01'));

    const char *const kPieces[] = {"'", "\"", "\\", " ", "#", "~", "{", "}", ":", "=", "$", "!", "%", "-",
                                   ".", "\n", "\t", "\x01", "\x7f", "a", "b", "\xc3\xa9", "\xc3", "\x80",
                                   "\xc2\x85", "\xe2\x80\x8b", "\xf0\x9f\x98\x80", "\xf0\x9f"};
    std::mt19937 random(17);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1), length(1, 7);
    while (names.size() < 5000) {
        std::string name;
        for (size_t n = length(random); n > 0; --n)
            name += kPieces[piece(random)];
        names.insert(name);
    }
    for (const char *taken : {"/", ".", "..", "-"})
        names.erase(taken);
    std::vector<std::string> out;
    for (const std::string &name : names)
        if (name.find('/') == std::string::npos)
            out.push_back(name);
    return out;
}

struct PeerRun {
    std::string err;
    int status = -1;
};

// sha1sum -- NAMES in DIR, its environment LC_ALL=LOCALE alone.
PeerRun run_sha1sum(const std::string &dir, const std::vector<std::string> &names, const char *locale) {
    std::vector<std::string> args = {"sha1sum", "--"};  // argv[0] starts each message
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::string setting = "LC_ALL="s + locale;
    char *envp[] = {&setting[0], nullptr};

    PeerRun run;
    std::FILE *err = std::tmpfile();
    if (err == nullptr)
        return run;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(null, STDOUT_FILENO) < 0 ||
            ::dup2(::fileno(err), STDERR_FILENO) < 0 || ::chdir(dir.c_str()) != 0)
            std::_Exit(126);
        ::execve(VEKIMAGER_SHA1SUM, argv.data(), envp);
        std::_Exit(127);
    }
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid)
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.err = read_all(err);
    std::fclose(err);
    return run;
}

TEST(QuoteName, MatchesSha1sumsMessages) {
    if (std::string(VEKIMAGER_SHA1SUM).empty() || ::access(VEKIMAGER_SHA1SUM, X_OK) != 0)
        GTEST_SKIP() << "no sha1sum to compare with (the coreutils package)";
    const char *tmp = std::getenv("TMPDIR");
    std::string dir_template = (tmp && *tmp ? tmp : "/tmp") + "/quote_name_test.XXXXXX"s;
    // Each errno kept before the assertion, whose failure message is built first.
    const char *dir = ::mkdtemp(&dir_template[0]);
    const int mkdtemp_error = errno;
    ASSERT_NE(dir, nullptr) << std::strerror(mkdtemp_error);
    const int dir_fd = ::open(dir, O_RDONLY | O_DIRECTORY);
    const int open_error = errno;
    ASSERT_GE(dir_fd, 0) << std::strerror(open_error);
    const std::vector<std::string> names = missing_names();

    for (const char *locale : kLocales) {
        const PeerRun run = run_sha1sum(dir, names, locale);
        ASSERT_EQ(run.status, 1) << locale << ": " << run.err.substr(0, 200);
        const InLocale in(locale);
        ASSERT_TRUE(in.ok()) << "no " << locale << " locale";
        size_t at = 0, mismatches = 0;
        for (const std::string &name : names) {
            // Why the file cannot be opened: missing, or its name too long.
            ASSERT_NE(::faccessat(dir_fd, name.c_str(), F_OK, 0), 0) << printable(name) << " exists";
            const std::string reason = std::strerror(errno);
            const std::string want = "sha1sum: " + shell_quoted(name) + ": " + reason + "\n";
            const size_t end = run.err.find('\n', at);
            ASSERT_NE(end, std::string::npos) << "sha1sum said less than expected, at " << printable(name);
            const std::string line = run.err.substr(at, end + 1 - at);
            at = end + 1;
            if (line != want && ++mismatches <= 20)
                ADD_FAILURE() << locale << ", name " << printable(name) << "\n  sha1sum:    " << printable(line)
                              << "\n  shell_quoted: " << printable(want);
        }
        EXPECT_EQ(mismatches, 0u) << locale << ": names quoted otherwise than by sha1sum";
        EXPECT_EQ(at, run.err.size()) << locale << ": sha1sum said more than expected";
    }
    ::close(dir_fd);
    ::rmdir(dir);
}

}  // namespace
