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

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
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
    {" lead", "leading blank"},     {"*star", "star first"},
    {"\\\n", "escapes alone"}};  // the longest line for its name's length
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
            std::string peer_err = peer.err;
            replace_all(peer_err, "sha1sum: ", "vekimager-util: ");
            // At the default jobs and at eight.
            for (const char *jobs : {"", "-j8"}) {
                std::vector<std::string> extra = c.brief ? std::vector<std::string>{"--brief"} : std::vector<std::string>{};
                if (*jobs != '\0')
                    extra.push_back(jobs);
                const ToolRun tool = run_on_files(c.options, extra, false, locale);
                EXPECT_EQ(tool.out, as_crc(peer.out)) << c.label << " " << locale << " " << jobs;
                EXPECT_EQ(tool.err, peer_err) << c.label << " " << locale << " " << jobs;
                EXPECT_EQ(tool.status, peer.status) << c.label << " " << locale << " " << jobs;
            }
        }
    }
}

// Each form crc writes ended by a line feed, its default too (the library's
// lines among the tool's), checks clean: crc FORM FILES > list, then
// crc -c --strict -w list, says what sha1sum -c --strict -w says of
// sha1sum's own list, status 0 and no warning.
TEST_F(CrcVsSha1sum, OwnOutputChecksCleanAsSha1sumsDoes) {
    const std::string list = ToolFiles::dir + "/round-trip.list";
    // OPTIONS then every file, written to the list; then the list checked.
    const auto list_and_check = [&](const std::vector<std::string> &options, bool sha1, const char *locale) {
        std::vector<std::string> args = options;
        args.push_back("--");
        for (const auto &file : kFiles)
            args.push_back(file.first);
        const std::string cwd = folder();
        ToolIo io;
        io.cwd = cwd.c_str();
        io.env = {std::string("LC_ALL=") + locale};
        io.program = sha1 ? "sha1sum" : nullptr;
        std::ofstream{list};  // run_tool opens it as it is
        io.stdout_path = list.c_str();
        const std::vector<std::string> check = {"-c", "--strict", "-w", list};
        if (!sha1) {
            args.insert(args.begin(), "crc");
            const ToolRun listed = run_tool(args, io);
            EXPECT_EQ(listed.status, 0) << listed.err;
            io.stdout_path = nullptr;
            std::vector<std::string> crc_check = check;
            crc_check.insert(crc_check.begin(), "crc");
            return run_tool(crc_check, io);
        }
        EXPECT_EQ(run_tool(args, io).status, 0);
        io.stdout_path = nullptr;
        return run_tool(check, io);
    };
    for (const std::vector<std::string> &form : std::vector<std::vector<std::string>>{
             {}, {"--brief"}, {"-b"}, {"-t"}, {"--tag"}, {"--tag", "-b"}, {"-b", "--brief"}}) {
        // sha1sum has no --brief: its lines are the tool's with it.
        std::vector<std::string> peer_form;
        std::copy_if(form.begin(), form.end(), std::back_inserter(peer_form),
                     [](const std::string &option) { return option != "--brief"; });
        const std::string label = form.empty() ? "default" : form[0] + (form.size() > 1 ? " " + form[1] : "");
        for (const char *locale : kLocales) {
            const ToolRun peer = list_and_check(peer_form, true, locale);
            const ToolRun tool = list_and_check(form, false, locale);
            EXPECT_EQ(peer.err, "") << label << " " << locale;
            EXPECT_EQ(peer.status, 0) << label << " " << locale;
            EXPECT_EQ(tool.out, peer.out) << label << " " << locale;
            EXPECT_EQ(tool.err, "") << label << " " << locale;
            EXPECT_EQ(tool.status, 0) << label << " " << locale;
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

// In locales compiled here with localedef, names are quoted in crc's
// messages as sha1sum quotes them: where DEL and the control bytes that have
// no C escape print (a source of the test's own, single-byte and UTF-8),
// names holding them beside quotes, blanks and #, as characters that print
// like those beyond ASCII; in Korean's EUC-KR, whose characters take up
// to two bytes, names holding one whole, cut short or beside quotes; and in
// Armenian's ARMSCII-8, bytes that isprint refuses though they map to ASCII.
TEST(CrcVsSha1sumLocale, NamesQuotedAsBySha1sum) {
    if (!std::string(VEKIMAGER_TOOL_EMULATOR).empty())
        GTEST_SKIP() << "the locale is compiled for the host's C library, not the emulated one";
    const std::string dir = ToolFiles::dir + "/locales";
    ToolFiles::write_folder("locales", {});
    ToolFiles::write("locales/printing-controls.src",
                     "LC_CTYPE\n"
                     "upper <U0041>..<U005A>\n"
                     "lower <U0061>..<U007A>\n"
                     "alpha <U0041>..<U005A>;<U0061>..<U007A>\n"
                     "digit <U0030>..<U0039>\n"
                     "xdigit <U0030>..<U0039>;<U0041>..<U0046>;<U0061>..<U0066>\n"
                     "space <U0009>..<U000D>;<U0020>\n"
                     "blank <U0009>;<U0020>\n"
                     "cntrl <U0000>;<U0007>..<U000D>\n"
                     "punct <U0021>..<U002F>;<U003A>..<U0040>;<U005B>..<U0060>;<U007B>..<U007F>\n"
                     "graph <U0001>..<U0006>;<U000E>..<U001F>;<U0021>..<U007F>\n"
                     "print <U0001>..<U0006>;<U000E>..<U007F>\n"
                     "END LC_CTYPE\n"
                     "LC_COLLATE\ncopy \"C\"\nEND LC_COLLATE\n"
                     "LC_MESSAGES\ncopy \"C\"\nEND LC_MESSAGES\n"
                     "LC_NUMERIC\ncopy \"C\"\nEND LC_NUMERIC\n"
                     "LC_TIME\ncopy \"C\"\nEND LC_TIME\n"
                     "LC_MONETARY\ncopy \"C\"\nEND LC_MONETARY\n"
                     "LC_PAPER\ncopy \"C\"\nEND LC_PAPER\n"
                     "LC_NAME\ncopy \"C\"\nEND LC_NAME\n"
                     "LC_ADDRESS\ncopy \"C\"\nEND LC_ADDRESS\n"
                     "LC_TELEPHONE\ncopy \"C\"\nEND LC_TELEPHONE\n"
                     "LC_MEASUREMENT\ncopy \"C\"\nEND LC_MEASUREMENT\n"
                     "LC_IDENTIFICATION\ncopy \"C\"\nEND LC_IDENTIFICATION\n");
    const std::vector<std::string> controls = {
        "\x7f",        "a'b\x7f",    "'\x7f",  "a b\x7f",     "#\x7f",      "\x7f#",         "x\x7f~",
        "it's\x01",    "'\x1f",      "\x1f",   "tab\t'\x7f",  "\x7f\n'",    "caf\xc3\xa9'\x7f", "{\x7f}",
        "\x7f\x01\x1f", "\"\x7f\"'", "\x7f$",  "\x7f:",       "\x7f'\x7f",  "\x0e\x06'"};
    struct Compiled {
        std::string source, charmap, locale;
        std::vector<std::string> names;  // sha1sum writes the first as it is once the locale took
    };
    const std::string own = dir + "/printing-controls.src";
    const std::vector<Compiled> locales = {
        {own, "ANSI_X3.4-1968", "printing-controls.ascii", controls},
        {own, "UTF-8", "printing-controls.utf-8", controls},
        {"ko_KR", "EUC-KR", "ko_KR.euckr",
         {"\xb0\xa1", "a'\xb0\xa1", "a \xb0\xa1", "\xb0", "\xb0\xa1\xff", "'\xb0", "\xb0\xa1'\x7f"}},
        // Where bytes that isprint refuses (0xa4, 0xa5, 0xa9, 0xab, 0xac) are
        // characters to mbrtowc, ) ( . , and -, which iswprint takes: a
        // single-byte locale is read by isprint alone, as sha1sum reads it.
        {"hy_AM", "ARMSCII-8", "hy_AM.armscii8",
         {"\xb2\xb3", "a\xa4" "b", "\xa5", "\xa9x", "'\xab", "a b\xac", "\xb2'"}}};
    std::string skipped;
    for (const Compiled &c : locales) {
        SCOPED_TRACE(c.locale);
        const std::string make = "localedef -i '" + c.source + "' -f " + c.charmap + " '" + dir + "/" + c.locale +
                                 "' >'" + dir + "/localedef.log' 2>&1";
        if (std::system(make.c_str()) != 0) {
            std::ifstream log(dir + "/localedef.log");
            skipped += "localedef (libc-bin, with the locales package's charmaps and sources) made no " + c.locale +
                       " here: " + std::string(std::istreambuf_iterator<char>(log), {}) + "; ";
            continue;
        }
        const auto run = [&](const std::vector<std::string> &words, bool sha1) {
            std::vector<std::string> args = words;
            if (!sha1)
                args.insert(args.begin(), "crc");
            ToolIo io;
            io.cwd = dir.c_str();
            io.env = {"LOCPATH=" + dir, "LC_ALL=" + c.locale};
            if (sha1)
                io.program = "sha1sum";
            return run_tool(args, io);
        };
        const ToolRun probe = run({"--", c.names.front()}, true);
        ASSERT_NE(probe.status, 127) << "sha1sum could not be run";
        if (probe.err.rfind("sha1sum: " + c.names.front() + ": ", 0) != 0) {
            skipped += "sha1sum does not take the locale " + c.locale + " compiled here: " + probe.err + "; ";
            continue;
        }
        std::vector<std::string> args = {"--"};
        args.insert(args.end(), c.names.begin(), c.names.end());
        const ToolRun peer = run(args, true), tool = run(args, false);
        std::string peer_err = peer.err;
        replace_all(peer_err, "sha1sum: ", "vekimager-util: ");
        EXPECT_EQ(tool.out, "");
        EXPECT_EQ(tool.err, peer_err);
        EXPECT_EQ(tool.status, peer.status);
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

}  // namespace
