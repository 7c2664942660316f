// crc's lines beside sha1sum's own with the same options: the same files
// (names with blanks, quotes, backslashes, line feeds, carriage returns,
// UTF-8 and bytes that are no UTF-8) and standard input given to both in one
// folder, under LC_ALL=C and C.UTF-8. Standard output must be the same bytes
// once each SHA-1 is written as the CRC of the same bytes and "SHA1 (" as
// "CRC16 ("; standard error the same once the program's name is; the exit
// status the same. Where sha1sum refuses the options, the tool gives a usage
// error naming them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "models.h"
#include "run_tool.h"
#include "tool_files.h"
#include "tool_usage.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"plain.bin", "plain"},         {"a b", "blank"},
    {"it's", "single quote"},       {"\"dq\"", "double quotes"},
    {"back\\slash", "backslash"},   {"line\nfeed", "line feed"},
    {"cr\r", "carriage return"},    {"all\\three\r\n", "all three"},
    {"caf\xc3\xa9", "utf-8"},       {"bad\xff", "invalid utf-8"},
    {"tab\there", "tab"},           {"(x) = y", "tag inside"},
    {" lead", "leading blank"},     {"*star", "star first"}};
const std::string kStdin = "standard input's bytes";
// Named too, and not there: each gives a message.
const std::vector<std::string> kMissing = {"no such", "gone'\n", "caf\xc3\xa9 gone", "\xff"};

const char *const kLocales[] = {"C", "C.UTF-8"};

void replace_all(std::string &text, const std::string &from, const std::string &to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

std::string folder() { return ToolFiles::dir + "/output-peer"; }

class CrcVsSha1sum : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ToolFiles::write_folder("output-peer", kFiles); }
};

// OPTIONS and then every file, the missing ones and "-", given to sha1sum or
// the tool (with EXTRA before the options).
ToolRun run_on_files(const std::vector<std::string> &options, const std::vector<std::string> &extra, bool sha1,
                     const char *locale) {
    std::vector<std::string> args;
    if (!sha1) {
        args.push_back("crc");
        args.insert(args.end(), extra.begin(), extra.end());
    }
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("--");
    for (const auto &file : kFiles)
        args.push_back(file.first);
    args.insert(args.end(), kMissing.begin(), kMissing.end());
    args.push_back("-");
    const std::string cwd = folder();
    ToolIo io;
    io.input = kStdin;
    io.cwd = cwd.c_str();
    io.env = {std::string("LC_ALL=") + locale};
    if (sha1)
        io.program = "sha1sum";
    return run_tool(args, io);
}

// sha1sum's standard output with each digest written as the CRC of the same
// bytes, and its tag as the tool's.
std::string as_crc(std::string out) {
    std::vector<std::string> contents = {kStdin};
    for (const auto &file : kFiles)
        contents.push_back(file.second);
    for (const std::string &bytes : contents) {
        char crc[5];
        std::snprintf(crc, sizeof crc, "%04x",
                      model::crc16_arc(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()));
        replace_all(out, model::hex(model::sha1(bytes).data(), 20), crc);
    }
    replace_all(out, "SHA1 (", "CRC16 (");
    return out;
}

struct OutputCase {
    const char *label;
    std::vector<std::string> options;
    // The form without --tag and --zero: the tool takes --brief for the
    // library's lines to stay off standard output.
    bool brief;
};

TEST_F(CrcVsSha1sum, SameLinesMessagesAndStatus) {
    const std::vector<OutputCase> cases = {
        {"default", {}, true},
        {"binary", {"-b"}, true},
        {"binary_long", {"--binary"}, true},
        {"text", {"-t"}, true},
        {"text_after_binary", {"-b", "--text"}, true},
        {"binary_after_text", {"-t", "-b"}, true},
        {"tag", {"--tag"}, false},
        {"tag_binary", {"--tag", "-b"}, false},
        {"text_then_tag", {"-t", "--tag"}, false},
        {"tag_text_binary", {"--tag", "-t", "-b"}, false},
        {"zero", {"-z"}, false},
        {"zero_long", {"--zero"}, false},
        {"zero_binary_grouped", {"-bz"}, false},
        {"zero_text", {"-z", "-t"}, false},
        {"tag_zero", {"--tag", "-z"}, false},
        {"tag_binary_zero", {"-bz", "--tag"}, false},
        {"abbreviated", {"--ta", "--ze", "--bin"}, false},
    };
    for (const OutputCase &c : cases) {
        for (const char *locale : kLocales) {
            const ToolRun peer = run_on_files(c.options, {}, true, locale);
            ASSERT_NE(peer.status, 127) << "sha1sum could not be run";
            const ToolRun tool =
                run_on_files(c.options, c.brief ? std::vector<std::string>{"--brief"} : std::vector<std::string>{},
                             false, locale);
            std::string peer_err = peer.err;
            replace_all(peer_err, "sha1sum: ", "vekimager-util: ");
            EXPECT_EQ(tool.out, as_crc(peer.out)) << c.label << " " << locale;
            EXPECT_EQ(tool.err, peer_err) << c.label << " " << locale;
            EXPECT_EQ(tool.status, peer.status) << c.label << " " << locale;
        }
    }
}

// What sha1sum refuses, the tool refuses too, with a usage error of its own
// form naming the options.
TEST_F(CrcVsSha1sum, RefusesWhatSha1sumRefuses) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--tag", "-t"}, "the --tag option is not allowed with --text"},
        {{"-b", "--tag", "--text"}, "the --tag option is not allowed with --text"},
        {{"-t", "--tag", "-t"}, "the --tag option is not allowed with --text"},
        {{"-c", "-z"}, "the --zero option is not allowed with --check"},
        {{"-zc"}, "the --zero option is not allowed with --check"},
        {{"--zero", "--check"}, "the --zero option is not allowed with --check"},
        {{"--tag", "-c"}, "the --tag option is not allowed with --check"},
        {{"--check", "--ta", "-w"}, "the --tag option is not allowed with --check"},
    };
    for (const auto &[options, message] : cases) {
        std::vector<std::string> args = options;
        args.push_back("plain.bin");
        const std::string cwd = folder();
        ToolIo io;
        io.cwd = cwd.c_str();
        io.program = "sha1sum";
        const ToolRun peer = run_tool(args, io);
        ASSERT_NE(peer.status, 127) << "sha1sum could not be run";
        EXPECT_EQ(peer.status, 1) << options[0];
        EXPECT_NE(peer.err.find("\nTry 'sha1sum --help' for more information.\n"), std::string::npos) << peer.err;

        args.insert(args.begin(), "crc");
        io.program = nullptr;
        const ToolRun tool = run_tool(args, io);
        EXPECT_EQ(tool.out, "") << options[0];
        EXPECT_EQ(tool.err, "vekimager-util: crc: " + message + "\n" + kCrcTry) << options[0];
        EXPECT_EQ(tool.status, 2) << options[0];
    }
}

// Where the tool parts from sha1sum, as its manual page says: a usage error
// exits with 2, as grep and diff exit for one, where sha1sum exits with 1.
TEST(UsageErrorStatus, GrepsAndDiffsNotSha1sums) {
    for (const auto &[program, status] : {std::pair{"sha1sum", 1}, {"grep", 2}, {"diff", 2}}) {
        ToolIo io;
        io.program = program;
        const ToolRun peer = run_tool({"--bogus"}, io);
        EXPECT_EQ(peer.status, status) << program << ": " << peer.err;
    }
    const ToolRun tool = run_tool({"crc", "--bogus"});
    EXPECT_EQ(tool.err, "vekimager-util: crc: unknown option \"--bogus\"\n" + kCrcTry);
    EXPECT_EQ(tool.status, 2);
}

// The system's reasons in the language the environment names, from the first
// message on, as its peers give them: the first reason of a run may come
// before any name is quoted. LANGUAGE=de under C.UTF-8, a locale other than
// C, in which gettext takes LANGUAGE. sha1sum names no reason for a write
// error: cat's is the peer there.
TEST(ReasonsInTheLanguage, FromTheFirstMessage) {
    if (::access("/usr/share/locale/de/LC_MESSAGES/libc.mo", R_OK) != 0)
        GTEST_SKIP() << "no German messages of the C library (the libc-l10n package)";
    ToolIo io;
    io.env = {"LC_ALL=C.UTF-8", "LANGUAGE=de"};
    io.program = "sha1sum";
    const ToolRun missing = run_tool({expand("@/none.bin")}, io);
    io.program = "cat";
    io.stdout_path = "/dev/full";
    const ToolRun full = run_tool({expand("@/check.bin")}, io);
    ASSERT_EQ(missing.status, 1) << missing.err;
    ASSERT_EQ(full.status, 1) << full.err;
    // What the peers say after their name and their words for it.
    const std::string no_file = missing.err.substr(missing.err.rfind(": ") + 2);
    const std::string no_space = full.err.substr(full.err.rfind(": ") + 2);
    EXPECT_EQ(no_file.find("No such file"), std::string::npos) << no_file;
    EXPECT_EQ(no_space.find("No space left"), std::string::npos) << no_space;

    io.program = nullptr;
    io.stdout_path = nullptr;
    const ToolRun tool = run_tool({"--brief", "crc", expand("@/none.bin")}, io);
    EXPECT_EQ(tool.err, "vekimager-util: " + expand("@/none.bin") + ": " + no_file);
    EXPECT_EQ(tool.status, 1);
    io.stdout_path = "/dev/full";
    const ToolRun written = run_tool({"--brief", "crc", expand("@/check.bin")}, io);
    EXPECT_EQ(written.err, "vekimager-util: write error: " + no_space);
    EXPECT_EQ(written.status, 1);
}

}  // namespace
