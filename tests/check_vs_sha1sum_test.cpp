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
// "{^NAME}" for it in capitals, "{0}" for a digest no file here has, "{T}"
// for the tagged form's tag.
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
        } else if (token == "0") {
            out += sha1 ? std::string(40, '0') : "0000";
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

ToolRun run_on_lists(const PeerCase &c, bool sha1, const char *locale) {
    const std::string prefix = sha1 ? "sha1-" : "crc-";
    std::vector<std::string> args;
    if (!sha1)
        args.push_back("crc");
    args.push_back("-c");
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (size_t i = 0; i < c.lists.size(); ++i) {
        const std::string name = prefix + (i < c.names.size() ? c.names[i] : "l" + std::to_string(i + 1));
        ToolFiles::write("peer/" + name, written(c.lists[i], sha1));
        args.push_back(name);
    }
    for (const std::string &name : c.missing)
        args.push_back(prefix + name);
    ToolIo io;
    if (c.stdin_list != nullptr) {
        args.push_back("-");
        io.input = written(c.stdin_list, sha1);
    }
    const std::string cwd = ToolFiles::dir + "/peer";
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
void expect_same(const PeerCase &c, const PeerCase &peer_case, const char *locale) {
    ToolRun peer = run_on_lists(peer_case, true, locale);
    ASSERT_NE(peer.status, 127) << "sha1sum could not be run";
    const ToolRun tool = run_on_lists(c, false, locale);
    replace_all(peer.err, "sha1sum: ", "vekimager-util: ");
    replace_all(peer.err, "SHA1 checksum line", "CRC checksum line");
    EXPECT_EQ(tool.out, peer.out) << locale;
    EXPECT_EQ(tool.err, peer.err) << locale;
    EXPECT_EQ(tool.status, peer.status) << locale;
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
        PeerCase{"leading_blanks_and_tabs", {"{=f}  f\n  \t{0}  g\n"}, {}},
        PeerCase{"tab_after_the_digest", {"{=f}  f\n{0}\tg\n"}, {}},
        PeerCase{"tab_star", {"{=f}  f\n{0}\t*g\n"}, {}},
        PeerCase{"tab_first", {"{0}\tg\n{=f}\tf\n"}, {}},
        PeerCase{"one_blank", {"{=f} f\n{0} g\n"}, {}},
        PeerCase{"tagged", {"{=f}  f\n{T} (g) = {0}\n"}, {}},
        PeerCase{"tagged_tight", {"{T}(f)= {=f}\n{T}(g)={0}\n"}, {}},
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

// -b and -t with --check, where sha1sum 9.1 refuses them ("meaningless when
// verifying checksums"): the tool takes them and checks as sha1sum checks
// without them, as other sha1sum versions do.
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

// A list with one good line and one changed file, in each line form (the
// good line in a form the run then still takes): the changed file is named
// FAILED and the list fails.
TEST_F(PeerFolder, ChangedFileFailsInEveryForm) {
    const std::pair<const char *, const char *> lists[] = {
        {"{=f}  f", "{0}  g"},          {"{=f}  f", "{0} *g"},     {"{=f}  f", " \t{0}  g"},
        {"{=f}  f", "{0}\t*g"},         {"{=f} f", "{0} g"},        {"{=f} f", "{0}\tg"},
        {"{=f}  f", "{T} (g) = {0}"},   {"{=f}  f", "{T}(g)= {0}"}, {"{=f}  f", "\\{0}  g"},
        {"{=f}  f", "{0}  g\r"}};
    const std::string cwd = folder();
    for (const auto &[good, changed] : lists) {
        ToolIo io;
        io.input = written(std::string(good) + "\n" + changed + "\n", false);
        io.cwd = cwd.c_str();
        const ToolRun run = run_tool({"crc", "-c"}, io);
        EXPECT_EQ(run.out, "f: OK\ng: FAILED\n") << changed;
        EXPECT_EQ(run.status, 1) << changed;
    }
}

}  // namespace
