// crc --check beside sha1sum --check itself: each list is written twice,
// once with SHA-1 digests for sha1sum and once with CRC-16/ARC values for the
// tool, same names and layout, and both programs run on them in one folder
// with the same options, under LC_ALL=C and C.UTF-8. Their standard output,
// standard error and exit status must agree once the program names, the
// digest names and the lists' prefixes are mapped: every name in a message
// quoted as sha1sum quotes it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "models.h"
#include "run_tool.h"
#include "tool_files.h"

namespace {

using namespace std::string_literals;

// The files the lists name, in a folder of their own so that the names are
// short and the same for both programs.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"f", "hello"}, {"g", "world"}, {" f", "blank ahead"}, {"*f", "star ahead"}, {"a b", "blank inside"},
    {"back\\slash", "backslash"}, {"line\nfeed", "line feed"}, {"f)", "paren"}, {"a) = b", "tag inside"},
    {"it's", "single quote"}, {"caf\xc3\xa9", "utf-8"}, {"bad\xff", "invalid utf-8"}};

const char *const kLocales[] = {"C", "C.UTF-8"};

std::string content_of(const std::string &name) {
    for (const auto &[file, bytes] : kFiles)
        if (file == name)
            return bytes;
    ADD_FAILURE() << "no such file in the table: " << name;
    return "";
}

// One list in either form. In TEMPLATE, "{=NAME}" stands for NAME's digest,
// "{^NAME}" for it in capitals, "{0}" for a digest no file here has, "{z}"
// for that digest with a NUL for its third digit, "{T}" for the tagged
// form's tag, "{t}" for it with a NUL after its second letter.
std::string written(const std::string &text, bool sha1) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '{') {
            out += text[at++];
            continue;
        }
        const size_t end = text.find('}', at);
        const std::string token = text.substr(at + 1, end - at - 1);
        at = end + 1;
        if (token == "T") {
            out += sha1 ? "SHA1" : "CRC16";
        } else if (token == "t") {
            out += sha1 ? "SH\0A1"s : "CR\0C16"s;
        } else if (token == "0") {
            out += sha1 ? std::string(40, '0') : "0000";
        } else if (token == "z") {
            out += "00\0"s + std::string(sha1 ? 37 : 1, '0');
        } else {
            const std::string bytes = content_of(token.substr(1));
            const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
            std::string digest;
            if (sha1) {
                digest = model::hex(model::sha1(bytes).data(), 20);
            } else {
                char four[5];
                std::snprintf(four, sizeof four, "%04x", model::crc16_arc(data, bytes.size()));
                digest = four;
            }
            if (token[0] == '^')
                for (char &c : digest)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out += digest;
        }
    }
    return out;
}

void replace_all(std::string &text, const std::string &from, const std::string &to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

struct PeerCase {
    const char *label;
    std::vector<std::string> lists;  // written as l1, l2, ... (or NAMES) and named in that order
    std::vector<std::string> options;
    const char *stdin_list = nullptr;  // read as "-" after the others
    std::vector<std::string> names = {};    // the lists' names, when not l1, l2, ...
    std::vector<std::string> missing = {};  // lists named after the others that do not exist
};
void PrintTo(const PeerCase &c, std::ostream *os) { *os << c.label; }

class PeerFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ToolFiles::write_folder("peer", kFiles); }
    void SetUp() override { ASSERT_EQ(::access((folder() + "/f").c_str(), R_OK), 0) << folder(); }
    static std::string folder() { return ToolFiles::dir + "/peer"; }
};

class CheckVsSha1sum : public PeerFolder, public ::testing::WithParamInterface<PeerCase> {};

// The lists are written to, and both programs run in, FOLDER.
ToolRun run_on_lists(const PeerCase &c, bool sha1, const char *locale, const std::string &folder = "peer") {
    const std::string prefix = sha1 ? "sha1-" : "crc-";
    std::vector<std::string> args;
    if (!sha1)
        args.push_back("crc");
    args.push_back("-c");
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (size_t i = 0; i < c.lists.size(); ++i) {
        const std::string name = prefix + (i < c.names.size() ? c.names[i] : "l" + std::to_string(i + 1));
        ToolFiles::write(folder + "/" + name, written(c.lists[i], sha1));
        args.push_back(name);
    }
    for (const std::string &name : c.missing)
        args.push_back(prefix + name);
    ToolIo io;
    if (c.stdin_list != nullptr) {
        args.push_back("-");
        io.input = written(c.stdin_list, sha1);
    }
    const std::string cwd = ToolFiles::dir + "/" + folder;
    io.cwd = cwd.c_str();
    io.env = {std::string("LC_ALL=") + locale};
    if (sha1)
        io.program = "sha1sum";
    ToolRun run = run_tool(args, io);
    // The list files' names differ by their prefix, of bytes that need no
    // quoting; what is said of them not.
    replace_all(run.err, prefix, "");
    return run;
}

// The tool's run of C beside sha1sum's run of PEER, in LOCALE.
void expect_same(const PeerCase &c, const PeerCase &peer_case, const char *locale,
                 const std::string &folder = "peer") {
    ToolRun peer = run_on_lists(peer_case, true, locale, folder);
    ASSERT_NE(peer.status, 127) << "sha1sum could not be run";
    replace_all(peer.err, "sha1sum: ", "vekimager-util: ");
    replace_all(peer.err, "SHA1 checksum line", "CRC checksum line");
    // At the default jobs and at eight.
    PeerCase eight = c;
    eight.options.push_back("-j8");
    for (const PeerCase *tool_case : {&c, static_cast<const PeerCase *>(&eight)}) {
        const ToolRun tool = run_on_lists(*tool_case, false, locale, folder);
        EXPECT_EQ(tool.out, peer.out) << locale << (tool_case == &eight ? " -j8" : "");
        EXPECT_EQ(tool.err, peer.err) << locale << (tool_case == &eight ? " -j8" : "");
        EXPECT_EQ(tool.status, peer.status) << locale << (tool_case == &eight ? " -j8" : "");
    }
}

TEST_P(CheckVsSha1sum, SameOutputAndStatus) {
    for (const char *locale : kLocales)
        expect_same(GetParam(), GetParam(), locale);
}

// g's digest is wrong in every "changed" line: the list must fail.
INSTANTIATE_TEST_SUITE_P(
    Lists, CheckVsSha1sum,
    ::testing::Values(
        PeerCase{"two_blanks", {"{=f}  f\n{0}  g\n"}, {}},
        PeerCase{"star", {"{=f} *f\n{0} *g\n"}, {}},
        PeerCase{"capitals", {"{^f}  f\n{^g}  g\n"}, {}},
        // Digests whose capitals hold A (and the other letters to F).
        PeerCase{"capitals_from_a", {"{^a b}  a b\n{^caf\xc3\xa9}  caf\xc3\xa9\n{^*f}  *f\n"}, {}},
        PeerCase{"leading_blanks_and_tabs", {"{=f}  f\n  \t{0}  g\n"}, {}},
        PeerCase{"tab_after_the_digest", {"{=f}  f\n{0}\tg\n"}, {}},
        PeerCase{"tab_star", {"{=f}  f\n{0}\t*g\n"}, {}},
        PeerCase{"tab_first", {"{0}\tg\n{=f}\tf\n"}, {}},
        PeerCase{"one_blank", {"{=f} f\n{0} g\n"}, {}},
        PeerCase{"tagged", {"{=f}  f\n{T} (g) = {0}\n"}, {}},
        PeerCase{"tagged_tight", {"{T}(f)= {=f}\n{T}(g)={0}\n"}, {}},
        // No ')': no name, though the rest reads as "= DIGEST".
        PeerCase{"tagged_without_its_parenthesis", {"{T} (= {=f}\n{T} (f = {=f}\n{=f}  f\n"}, {"-w"}},
        PeerCase{"tagged_blanks_and_tabs", {"\t{T} (f) \t=\t {^f}\n{T} (f)) = {=f)}\n{T} (a) = b) = {=a) = b}\n"}, {}},
        PeerCase{"tagged_bad", {"{=f}  f\n{T}  (f) = {=f}\n{T}\t(f) = {=f}\n{T} (f) = {=f} \n{T} (f)x = {=f}\n"
                                "{T} (f) = {=f}0\n{T} (f) =\n{T} (f\n"},
                 {"-w"}},
        PeerCase{"escaped_forms", {"\\{=back\\slash}  back\\\\slash\n \\{=line\nfeed}  line\\nfeed\n"
                                   "\\{T} (line\\nfeed) = {=line\nfeed}\n{T} (back\\slash) = {=back\\slash}\n"},
                 {}},
        PeerCase{"bad_escapes", {"{=f}  f\n\\{=f}  f\\t\n\\{=f}  f\\\n\\ {=f}  f\n\\{T} (f\\t) = {=f}\n"}, {"-w"}},
        PeerCase{"dos_lines", {"{=f}  f\r\n\r\n{0}  g\r\n"}, {"--strict"}},
        PeerCase{"lone_cr_is_blank", {"{=f}  f\r\n\r\n#\r\n"}, {"--strict"}},
        PeerCase{"two_crs", {"{=f}  f\r\r\n"}, {}},
        PeerCase{"blank_line_is_not_empty", {"{=f}  f\n \n\t\n #x\n"}, {"-w", "--strict"}},
        // The run keeps to one untagged form, across lists too.
        PeerCase{"two_blanks_then_one", {"{=f}  f\n{=g} g\n{=f} *f\n{=f}\tf\n"}, {"-w"}},
        PeerCase{"one_then_two_blanks", {"{=g} g\n{= f}  f\n{=*f} *f\n{=f}  f\n"}, {"-w"}},
        PeerCase{"one_blank_then_star", {"{=g}\tg\n{=*f}\t*f\n"}, {}},
        PeerCase{"tagged_keeps_the_form", {"{T} (f) = {=f}\n{=g} g\n{=f}  f\n"}, {}},
        PeerCase{"form_across_lists", {"{=f}  f\n", "{=g} g\n{=g}  g\n"}, {"-w"}},
        PeerCase{"form_from_a_refused_line", {"\\{=g} g\\t\n{= f}  f\n"}, {"-w"}},
        PeerCase{"short_names", {"{0}  \n{0} *\n{0}\t \n{=f}  f\n"}, {}},
        // NUL bytes: right after the tagged form's digest the line ends
        // there; anywhere else but in a comment or a name sha1sum refuses
        // the line too (names: NulInANameIsRefused).
        PeerCase{"nul_after_tagged_digest", {"{T} (f) = {=f}\0\n"s}, {}},
        PeerCase{"nul_after_tagged_digest_at_the_end", {"{T} (f) = {=f}\0"s}, {}},
        PeerCase{"nul_after_tagged_digest_forms",
                 {"{T}(g)={^g}\0tail (x = y\n \t{T} (f) \t= {=f}\0 \0\0\n{T} (g) = {=g}\0\r\n"
                  "\\{T} (line\\nfeed) = {=line\nfeed}\0\\t\n{T} (a) = b) = {=a) = b}\0\n"s},
                 {"--strict"}},
        PeerCase{"nul_after_tagged_digest_changed", {"{=f}  f\n{T} (g) = {0}\0\n"s}, {}},
        PeerCase{"nul_after_tagged_digest_keeps_the_form", {"{T} (f) = {=f}\0\n{=g} g\n{= f}  f\n"s}, {}},
        PeerCase{"nul_refused_untagged",
                 {"\0{=f}  f\n \0\t{=f}  f\n\0\\{=f}  f\n\\\0{=f}  f\n{z}  f\n{z} f\n\\{z}  f\n{=f}\0 f\n"
                  "{=f}\0f\n{=f}\0\n\\{=f}  f\0\n\\{=f}  \0f\n\\{=f} *f\0g\n\0\n\0\r\n\0#\n#\0 note\n{=f}  f\n"s},
                 {"-w"}},
        PeerCase{"nul_refused_tagged",
                 {"{t} (f) = {=f}\n{T}\0 (f) = {=f}\n{T} \0(f) = {=f}\n{T} (f)\0 = {=f}\n{T} (f) \0= {=f}\n"
                  "{T} (f) =\0 {=f}\n{T} (f) = \0{=f}\n{T} (f) = {z}\n{T} (f) = {=f} \0\n{T} (f) = {=f}\r\0\n"
                  "{T} (f) = {=f}\0)\n\\{T} (f\0) = {=f}\n\\{T} (f\\t) = {=f}\0\n\\{T} (\0) = {=f}\n{=f}  f\n"s},
                 {"-w"}},
        PeerCase{"nul_in_escaped_names_takes_the_form", {"\\{=f}  f\0\n{=g} g\n"s, "\\{=f} f\0\n{= f}  f\n"s}, {"-w"}},
        // Warnings and what ends the check.
        PeerCase{"mixed_with_warn", {"{=f}  f\nnot a line\n\n# note\n{0}  g\n{=f}  nope\n"}, {"-w"}},
        PeerCase{"quiet", {"{=f}  f\n{0}  g\n"}, {"--quiet"}},
        PeerCase{"status", {"{=f}  f\n{0}  g\nbad\n"}, {"--status"}},
        PeerCase{"status_then_warn", {"{=f}  f\nbad\n"}, {"--status", "-w"}},
        PeerCase{"warn_then_quiet", {"{=f}  f\nbad\n"}, {"-w", "--quiet"}},
        PeerCase{"strict", {"{=f}  f\nbad\n"}, {"--strict"}},
        PeerCase{"no_proper_lines", {"bad\n\n# note\n", "{=f}  f\n"}, {}},
        PeerCase{"ignore_missing_only_missing", {"{=f}  nope\n"}, {"--ignore-missing"}},
        PeerCase{"ignore_missing_no_match", {"{0}  f\n{=f}  nope\n"}, {"--ignore-missing"}},
        PeerCase{"ignore_missing_no_match_status", {"{0}  f\n"}, {"--ignore-missing", "--status"}},
        PeerCase{"ignore_missing_one_match", {"{=f}  f\n{=f}  nope\n"}, {"--ignore-missing"}},
        PeerCase{"missing_counted", {"{=f}  nope\n{=g}  nada\n{0}  f\n{0}  g\n"}, {}},
        PeerCase{"list_on_stdin", {}, {"-w"}, "{=f}  f\n{0}  -\nbad\n"},
        PeerCase{"lists_then_stdin", {"{=f}  f\n"}, {}, "{=g} g\n"},
        // Names in messages, quoted or not by the locale: files that do not
        // exist, lists with bad lines or none, lists that do not exist.
        PeerCase{"missing_names_quoted",
                 {"{=f}  f\n{0}  a b\n{0}  it's gone\n{0}  \"x\"\n{0}  caf\xc3\xa9 gone\n{0}  bad\xff gone\n"
                  "\\{0}  new\\nline\n{0}  tab\there\n{0}  ~home\n{0}  x#y\n{0}  both'\"\n{0}  \x01'\n"},
                 {}},
        PeerCase{"matching_names_quoted", {"{=it's}  it's\n{=caf\xc3\xa9}  caf\xc3\xa9\n{=bad\xff}  bad\xff\n"}, {}},
        PeerCase{"list_names_quoted",
                 {"{=f}  f\nbad\n", "bad\n", "{=f}  f\nbad\n", "{=f}  f\nbad\n", "{0}  nope\n"},
                 {"-w", "--ignore-missing"}, nullptr, {"my list", "caf\xc3\xa9.crc", "bad\xff.crc", "it's", "a\nb"}},
        PeerCase{"missing_lists_quoted", {"{=f}  f\n"}, {}, nullptr, {}, {"no such list", "gone\xc3\xa9", "x"}}),
    [](const ::testing::TestParamInfo<PeerCase> &info) { return std::string(info.param.label); });

// A list that cannot be opened for a reason other than its absence, alone
// in the run, so that its message is the first to load the locale (which
// looks for files that may not be there): the reason open gave.
TEST_F(PeerFolder, UnopenableListNamedWithItsReason) {
    for (const char *locale : kLocales) {
        ToolIo io;
        const std::string cwd = folder();
        io.cwd = cwd.c_str();
        io.env = {std::string("LC_ALL=") + locale};
        io.program = "sha1sum";
        ToolRun peer = run_tool({"-c", "f/x"}, io);
        ASSERT_NE(peer.status, 127) << "sha1sum could not be run";
        EXPECT_EQ(peer.err, "sha1sum: f/x: Not a directory\n") << locale;
        io.program = nullptr;
        const ToolRun tool = run_tool({"crc", "-c", "f/x"}, io);
        replace_all(peer.err, "sha1sum: ", "vekimager-util: ");
        EXPECT_EQ(tool.out, peer.out) << locale;
        EXPECT_EQ(tool.err, peer.err) << locale;
        EXPECT_EQ(tool.status, peer.status) << locale;
    }
}

// -b and -t with --check, where sha1sum 9.1 refuses them ("meaningless when
// verifying checksums", status 1): the tool takes them and checks as sha1sum
// checks without them, as its manual page says.
TEST_F(PeerFolder, BinaryAndTextAreIgnoredInCheckMode) {
    const PeerCase plain{"plain", {"{=f}  f\n{0}  g\n{=f} *f\n{0}  nope\n"}, {"-w"}};
    for (const char *option : {"-b", "-t", "--binary", "--text", "--bin"}) {
        PeerCase with = plain;
        with.options.push_back(option);
        const ToolRun refused = run_on_lists(with, true, "C");
        EXPECT_EQ(refused.status, 1) << option;
        EXPECT_NE(refused.err.find("meaningless when verifying checksums"), std::string::npos) << refused.err;
        expect_same(with, plain, "C");
    }
}

// A name holding a NUL byte, which no file can have, where sha1sum opens
// the name's part before the NUL (or ""): the tool refuses the line on
// purpose, and reads it as sha1sum reads the same line escaped, which its
// unescaping refuses once the line's form is taken. Each line beside one
// that shows the form it left.
TEST_F(PeerFolder, NulInANameIsRefused) {
    struct NulName {
        std::string list;         // read by both
        std::string peer;         // read by sha1sum for the tool's run of LIST
        std::string sha1sum_out;  // what sha1sum prints for LIST
    };
    const NulName cases[] = {
        {"{=f}  f\0\n{=g} g\n"s, "\\{=f}  f\0\n{=g} g\n"s, "f: OK\n"},
        {"{=f}  f\0g\n{=g}  g\n"s, "\\{=f}  f\0g\n{=g}  g\n"s, "f: OK\ng: OK\n"},
        {"{=f}  \0f\n{=g}  g\n"s, "\\{=f}  \0f\n{=g}  g\n"s, ": FAILED open or read\ng: OK\n"},
        {"{=f}  \0\n{=g} g\n"s, "\\{=f}  \0\n{=g} g\n"s, ": FAILED open or read\n"},
        {"{=f} *\0f\n{=g} g\n"s, "\\{=f} *\0f\n{=g} g\n"s, ": FAILED open or read\n"},
        {"{=f} *f\0\n{=g} g\n"s, "\\{=f} *f\0\n{=g} g\n"s, "f: OK\n"},
        {"{=f} \0 f\n{= f}  f\n"s, "\\{=f} \0 f\n{= f}  f\n"s, ": FAILED open or read\n f: OK\n"},
        {"{=f} \0f\n{= f}  f\n"s, "\\{=f} \0f\n{= f}  f\n"s, ": FAILED open or read\n f: OK\n"},
        {"{=f} \0\n{= f}  f\n"s, "\\{=f} \0\n{= f}  f\n"s, ": FAILED open or read\n f: OK\n"},
        {"{=f} f\0\n{= f}  f\n"s, "\\{=f} f\0\n{= f}  f\n"s, "f: OK\n f: OK\n"},
        {"{=f}\tf\0g\n{= f}  f\n"s, "\\{=f}\tf\0g\n{= f}  f\n"s, "f: OK\n f: OK\n"},
        {" \t{=f}  f\0\n"s, " \t\\{=f}  f\0\n"s, "f: OK\n"},
        {"{=f}  f\0\r\n"s, "\\{=f}  f\0\r\n"s, "f: OK\n"},
        {"{=f}  f\r\0\n"s, "\\{=f}  f\r\0\n"s, "f\r: FAILED open or read\n"},
        {"{T} (f\0) = {=f}\n"s, "\\{T} (f\0) = {=f}\n"s, "f: OK\n"},
        {"{T} (f\0g) = {=f}\n{=g} g\n"s, "\\{T} (f\0g) = {=f}\n{=g} g\n"s, "f: OK\ng: OK\n"},
        {"{T}(\0f)={=f}\n"s, "\\{T}(\0f)={=f}\n"s, ": FAILED open or read\n"},
        {"{T} (\0) = {=f}\n"s, "\\{T} (\0) = {=f}\n"s, ": FAILED open or read\n"},
        // A ')' after the NUL that follows the digest ends the name past it.
        {"{T} (f) = {=f}\0) = {=f}\n"s, "\\{T} (f) = {=f}\0) = {=f}\n"s, "f) = {=f}: FAILED open or read\n"},
    };
    for (const NulName &c : cases) {
        const PeerCase list{"list", {c.list}, {"-w"}};
        const ToolRun sha1sum = run_on_lists(list, true, "C");
        ASSERT_NE(sha1sum.status, 127) << "sha1sum could not be run";
        EXPECT_EQ(sha1sum.out, written(c.sha1sum_out, true)) << c.list;
        for (const char *locale : kLocales)
            expect_same(list, PeerCase{"peer", {c.peer}, {"-w"}}, locale);
    }
}

// A list with one good line and one changed file, in each line form (the
// good line in a form the run then still takes): the changed file is named
// FAILED and the list fails.
TEST_F(PeerFolder, ChangedFileFailsInEveryForm) {
    const std::pair<std::string, std::string> lists[] = {
        {"{=f}  f", "{0}  g"},          {"{=f}  f", "{0} *g"},     {"{=f}  f", " \t{0}  g"},
        {"{=f}  f", "{0}\t*g"},         {"{=f} f", "{0} g"},        {"{=f} f", "{0}\tg"},
        {"{=f}  f", "{T} (g) = {0}"},   {"{=f}  f", "{T}(g)= {0}"}, {"{=f}  f", "\\{0}  g"},
        {"{=f}  f", "{0}  g\r"},        {"{=f}  f", "{T} (g) = {0}\0"s}, {"{=f} f", "\\{T}(g)={0}\0tail\r"s}};
    const std::string cwd = folder();
    for (const auto &[good, changed] : lists) {
        ToolIo io;
        io.input = written(good + "\n" + changed + "\n", false);
        io.cwd = cwd.c_str();
        const ToolRun run = run_tool({"crc", "-c"}, io);
        EXPECT_EQ(run.out, "f: OK\ng: FAILED\n") << changed;
        EXPECT_EQ(run.status, 1) << changed;
    }
}

// A tagged line with a NUL after its CRC, for a file changed since, beside a
// good line: the file is FAILED and the list fails, as in sha1sum.
TEST_F(PeerFolder, ChangedFileFailsAfterATaggedLineWithANul) {
    ToolFiles::write_folder("changed", {{"f", "hello, changed"}, {"g", "world"}});
    const PeerCase c{"changed", {"{=g}  g\n{T} (f) = {=f}\0\n"s}, {}};
    const ToolRun run = run_on_lists(c, false, "C", "changed");
    EXPECT_EQ(run.out, "g: OK\nf: FAILED\n");
    EXPECT_EQ(run.err, "vekimager-util: WARNING: 1 computed checksum did NOT match\n");
    EXPECT_EQ(run.status, 1);
    for (const char *locale : kLocales)
        expect_same(c, c, locale, "changed");
}

}  // namespace
