// crc --check: lists of "CRC  NAME" lines verified the way sha1sum -c does,
// byte for byte, and the round trip from crc --brief.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "tool_files.h"

namespace {

// Runs crc in check mode and compares its output, errors and exit status with exact expected text.
// Fixed lists go through CheckTest as rows of a table, fed mostly on standard input, with kGood
// and kMixed shared between rows. The remaining tests compare runs with each other: CheckBrief
// sets a run with --brief against the same run without it, and the round-trip tests let crc write
// its own lines and then read them back. For that, write_list sends one run's output to a file
// whose path the next run takes as its list. The expected results follow the order of
// kAwkwardFiles, so the two must change together.
class CheckTest : public ::testing::TestWithParam<ToolCase> {};

// Runs once for each row of the table below. A row gives, in this order, its label, the arguments,
// the text on standard input, the expected standard output, the expected standard error and the
// exit status.
TEST_P(CheckTest, OutputErrorsAndStatus) {
    expect_case(GetParam());
}

// Both lines match, and between them they use both separators: two spaces, and a space with an
// asterisk. Rows append or prepend a line to this list to see what that one line changes, so it
// must stay free of failures and end with a line feed.
const std::string kGood = "bb3d  @/check.bin\n0000 *@/empty.bin\n";
// One line for each verdict: a match, a malformed line, a blank line, a comment, a wrong CRC
// (x.bin has 2200, not 0001), a missing file with upper-case digits, and an escaped name marked by
// the leading backslash. The blank line and the comment give no result and are not counted as
// malformed, which is why the warning below speaks of 1 line and not 3.
const std::string kMixed =
    "bb3d  @/check.bin\n"
    "not a line\n"
    "\n"
    "# a comment\n"
    "0001  @/x.bin\n"
    "BB3D  @/missing.bin\n"
    "\\2200  @/line\\nfeed.bin\n";
// What the tool prints for kMixed: every result line, the failures alone,
// -w's line, and the reason and the warnings at the end.
const std::string kMixedResults =
    "@/check.bin: OK\n@/x.bin: FAILED\n@/missing.bin: FAILED open or read\n\\@/line\\nfeed.bin: OK\n";
// kMixedResults without its two OK lines, in the same order; a change to kMixed has to be carried
// into both.
const std::string kMixedFailures = "@/x.bin: FAILED\n@/missing.bin: FAILED open or read\n";
// The 2 is the position in the whole list, counted from 1. In a row that checks kGood followed by
// "junk", the same message therefore says 3.
const std::string kMixedWarnLine = "vekimager-util: 'standard input': 2: improperly formatted CRC checksum line\n";
// The reason for the missing file comes first because it is written when the open fails, while the
// three counts wait for the end of the list. Their order is fixed: malformed, unreadable,
// mismatched.
const std::string kMixedEnd =
    "vekimager-util: @/missing.bin: No such file or directory\n"
    "vekimager-util: WARNING: 1 line is improperly formatted\n"
    "vekimager-util: WARNING: 1 listed file could not be read\n"
    "vekimager-util: WARNING: 1 computed checksum did NOT match\n";

// The rows pin two rules that are easy to upset. Among --quiet, --status and --warn the last one
// given decides, so "--status -w" prints every result and "--warn --quiet" names no bad line. The
// status is 1 for a mismatch, an unreadable file or list, a list with no proper line, or
// --ignore-missing with nothing verified; a malformed line beside good ones leaves it 0 unless
// --strict is given. Even under --status, a failed open and a list with no proper line still
// speak.
INSTANTIATE_TEST_SUITE_P(
    Lists, CheckTest,
    ::testing::Values(
        ToolCase{"all_match", {"crc", "-c"}, kGood, "@/check.bin: OK\n@/empty.bin: OK\n", "", 0},
        ToolCase{"long_option_and_dash", {"crc", "--check", "-"}, kGood, "@/check.bin: OK\n@/empty.bin: OK\n", "", 0},
        ToolCase{"upper_case_and_dos_lines", {"crc", "-c"}, "BB3D  @/check.bin\r\n",
                 "@/check.bin: OK\n", "", 0},
        // As sha1sum -c: a result's name is escaped only when it holds a line feed.
        ToolCase{"names_escaped_only_for_a_line_feed", {"crc", "-c"},
                 "\\2200  @/line\\nfeed.bin\n\\9738  @/back\\\\slash.bin\n\\2200  @/cr\\r.bin\n"
                 "\\2200  @/all\\\\three\\r\\n.bin\n",
                 "\\@/line\\nfeed.bin: OK\n@/back\\slash.bin: OK\n@/cr\r.bin: OK\n\\@/all\\\\three\\r\\n.bin: OK\n",
                 "", 0},
        ToolCase{"every_kind_of_line", {"crc", "-c"}, kMixed, kMixedResults, kMixedEnd, 1},
        ToolCase{"plural_warnings", {"crc", "-c"}, "x\ny\n0001  @/x.bin\n0002  @/x.bin\n0000  @/a\n0000  @/b\n",
                 "@/x.bin: FAILED\n@/x.bin: FAILED\n@/a: FAILED open or read\n@/b: FAILED open or read\n",
                 "vekimager-util: @/a: No such file or directory\n"
                 "vekimager-util: @/b: No such file or directory\n"
                 "vekimager-util: WARNING: 2 lines are improperly formatted\n"
                 "vekimager-util: WARNING: 2 listed files could not be read\n"
                 "vekimager-util: WARNING: 2 computed checksums did NOT match\n",
                 1},
        ToolCase{"warn_names_each_bad_line", {"crc", "-c", "-w"}, kMixed, kMixedResults,
                 kMixedWarnLine + kMixedEnd, 1},
        ToolCase{"quiet_drops_ok_lines", {"crc", "-c", "--quiet"}, kMixed, kMixedFailures, kMixedEnd, 1},
        ToolCase{"status_only_open_failures_speak", {"crc", "-c", "--status"}, kMixed, "",
                 "vekimager-util: @/missing.bin: No such file or directory\n", 1},
        ToolCase{"status_then_warn_warns", {"crc", "-c", "--status", "-w"}, kMixed, kMixedResults,
                 kMixedWarnLine + kMixedEnd, 1},
        ToolCase{"warn_then_quiet_is_quiet", {"crc", "-c", "--warn", "--quiet"}, kMixed, kMixedFailures, kMixedEnd, 1},
        ToolCase{"status_then_quiet_is_quiet", {"crc", "--status", "-c", "--quiet"}, kGood + "junk\n", "",
                 "vekimager-util: WARNING: 1 line is improperly formatted\n", 0},
        ToolCase{"quiet_then_grouped_warn", {"crc", "--quiet", "-cw"}, kGood + "junk\n",
                 "@/check.bin: OK\n@/empty.bin: OK\n",
                 "vekimager-util: 'standard input': 3: improperly formatted CRC checksum line\n"
                 "vekimager-util: WARNING: 1 line is improperly formatted\n", 0},
        ToolCase{"quiet_then_status", {"crc", "-c", "--quiet", "--status"}, kMixed, "",
                 "vekimager-util: @/missing.bin: No such file or directory\n", 1},
        ToolCase{"status_all_match", {"crc", "-c", "--status"}, kGood, "", "", 0},
        ToolCase{"bad_line_alone_passes", {"crc", "-c"}, kGood + "junk\n", "@/check.bin: OK\n@/empty.bin: OK\n",
                 "vekimager-util: WARNING: 1 line is improperly formatted\n", 0},
        ToolCase{"strict_fails_a_bad_line", {"crc", "-c", "--strict"}, kGood + "junk\n",
                 "@/check.bin: OK\n@/empty.bin: OK\n", "vekimager-util: WARNING: 1 line is improperly formatted\n", 1},
        ToolCase{"ignore_missing_skips_them", {"crc", "-c", "--ignore-missing"}, "0000  @/missing.bin\n" + kGood,
                 "@/check.bin: OK\n@/empty.bin: OK\n", "", 0},
        ToolCase{"ignore_missing_still_reports_others", {"crc", "-c", "--ignore-missing"},
                 "0000  @/folder\n" + kGood,
                 "@/folder: FAILED open or read\n@/check.bin: OK\n@/empty.bin: OK\n",
                 "vekimager-util: @/folder: Is a directory\n"
                 "vekimager-util: WARNING: 1 listed file could not be read\n",
                 1},
        ToolCase{"ignore_missing_nothing_verified", {"crc", "-c", "--ignore-missing"}, "0000  @/missing.bin\n", "",
                 "vekimager-util: 'standard input': no file was verified\n", 1},
        ToolCase{"ignore_missing_nothing_verified_status", {"crc", "-c", "--ignore-missing", "--status"},
                 "0000  @/missing.bin\n", "", "", 1},
        ToolCase{"no_proper_line", {"crc", "-c"}, "junk\n\n# comment\n", "",
                 "vekimager-util: 'standard input': no properly formatted checksum lines found\n", 1},
        ToolCase{"no_proper_line_status", {"crc", "-c", "--status"}, "junk\n", "",
                 "vekimager-util: 'standard input': no properly formatted checksum lines found\n", 1},
        ToolCase{"empty_list", {"crc", "-c"}, "", "", "vekimager-util: 'standard input': no properly formatted checksum lines found\n",
                 1},
        ToolCase{"last_line_without_line_feed", {"crc", "-c"}, "bb3d  @/check.bin", "@/check.bin: OK\n", "", 0},
        // The list is standard input: a line naming it would read the rest of
        // the list as that file's bytes.
        ToolCase{"list_on_stdin_cannot_name_stdin", {"crc", "-c", "-w"}, "0000  -\n" + kGood,
                 "@/check.bin: OK\n@/empty.bin: OK\n",
                 "vekimager-util: 'standard input': 1: improperly formatted CRC checksum line\n"
                 "vekimager-util: WARNING: 1 line is improperly formatted\n",
                 0},
        ToolCase{"list_files_each_checked", {"crc", "-c", "@/none.list", "@/folder", "-"}, kGood,
                 "@/check.bin: OK\n@/empty.bin: OK\n",
                 "vekimager-util: @/none.list: No such file or directory\n"
                 "vekimager-util: @/folder: read error: Is a directory\n",
                 1},
        ToolCase{"never_the_library_lines", {"--brief", "crc", "-c"}, kGood, "@/check.bin: OK\n@/empty.bin: OK\n",
                 "", 0},
        // Taken and ignored, where sha1sum 9.1 refuses them.
        ToolCase{"binary_and_text_ignored", {"crc", "-c", "-b", "--text", "-bt"}, kGood + "0000  @/x.bin\n",
                 "@/check.bin: OK\n@/empty.bin: OK\n@/x.bin: FAILED\n",
                 "vekimager-util: WARNING: 1 computed checksum did NOT match\n", 1},
        ToolCase{"list_name_quoted", {"crc", "-c", "@/no such.list"}, "", "",
                 "vekimager-util: '@/no such.list': No such file or directory\n", 1}),
    case_name);

// A plain name and an empty file, then names holding a line feed, a backslash, a carriage return,
// all three, and a dash. The expected text in BriefAndTaggedOutputChecksClean lists their results
// in this order, twice.
const std::vector<std::string> kAwkwardFiles = {"@/check.bin",  "@/empty.bin",           "@/line\nfeed.bin",
                                                "@/back\\slash.bin", "@/cr\r.bin", "@/all\\three\r\n.bin",
                                                "@/-dash.bin"};

// --brief is allowed with -c and changes nothing, beside every check option,
// before the subcommand or after the option.
TEST(CheckBrief, ChangesNothingBesideAnyOption) {
    for (const std::string option : {"--quiet", "--status", "--strict", "-w", "--warn", "--ignore-missing"}) {
        // The run without --brief is the yardstick, so no expected text is needed for each option.
        // kMixed brings matches, failures and warnings together, so an option that --brief
        // disturbed would show in at least one of the three comparisons.
        const ToolRun plain = run_tool({"crc", "-c", option}, expand(kMixed));
        for (const std::vector<std::string> &args :
             {std::vector<std::string>{"--brief", "crc", "-c", option}, std::vector<std::string>{"crc", "-c", option, "--brief"}}) {
            const ToolRun brief = run_tool(args, expand(kMixed));
            EXPECT_EQ(brief.out, plain.out) << option;
            EXPECT_EQ(brief.err, plain.err) << option;
            EXPECT_EQ(brief.status, plain.status) << option;
        }
    }
}

// "crc FORM... FILES > @/NAME": the list's path, the run having succeeded.
std::string write_list(const std::string &name, const std::vector<std::string> &form,
                       const std::vector<std::string> &files) {
    std::vector<std::string> args = {"crc"};
    args.insert(args.end(), form.begin(), form.end());
    // Ends the options, so that no file name can be read as one, whatever it begins with.
    args.push_back("--");
    args.insert(args.end(), files.begin(), files.end());
    const std::string list = expand("@/" + name);
    // Tests call this repeatedly with one name, so the file is emptied before each form is written
    // to it.
    ToolFiles::write(name, "");
    ToolIo io;
    // Only a pointer into list's own buffer is kept here, so list must stay alive and unchanged
    // until run_tool returns.
    io.stdout_path = list.c_str();
    const ToolRun made = run_tool(args, io);
    // EXPECT rather than ASSERT, as GoogleTest's fatal assertions need a function returning void.
    // After a failure the path is still returned and the caller goes on to check that list. The
    // label uses form.back(), so form must not be empty.
    EXPECT_EQ(made.err, "") << form.back();
    EXPECT_EQ(made.status, 0) << form.back();
    return list;
}

// crc --brief FILES > list && crc -c list, whatever the names hold, and so
// with every form of line crc writes ended by a line feed.
TEST(CheckRoundTrip, BriefAndTaggedOutputChecksClean) {
    const std::vector<std::string> files = expand(kAwkwardFiles);
    // The separator and the tagged layout affect only how a list is written. One expected text
    // therefore serves all six forms.
    for (const std::vector<std::string> &form : std::vector<std::vector<std::string>>{
             {"--brief"}, {"--brief", "-b"}, {"--brief", "-t"}, {"--tag"}, {"--tag", "-b"}, {"-t", "--tag"}}) {
        const std::string list = write_list("round.list", form, files);
        const ToolRun checked = run_tool({"crc", "-c", list});
        // A name with a line feed is printed escaped, with a backslash in front of the line. The
        // names with just a backslash or a carriage return come out raw, although the list itself
        // holds the backslash escaped.
        EXPECT_EQ(checked.out, expand("@/check.bin: OK\n@/empty.bin: OK\n\\@/line\\nfeed.bin: OK\n"
                                      "@/back\\slash.bin: OK\n@/cr\r.bin: OK\n\\@/all\\\\three\\r\\n.bin: OK\n"
                                      "@/-dash.bin: OK\n"))
            << form.back();
        EXPECT_EQ(checked.err, "") << form.back();
        EXPECT_EQ(checked.status, 0) << form.back();
    }
    // Without --brief: the same, the library's lines skipped as blank lines
    // are, so that neither --warn nor --strict finds a line to name.
    for (const char *form : {"-t", "-b"}) {
        const std::string list = write_list("round.list", {form}, files);
        // Both options are there to make a skipped line provable: --strict would turn one
        // malformed line into status 1, and -w would put its number on standard error.
        const ToolRun checked = run_tool({"crc", "-c", "--strict", "-w", list});
        EXPECT_EQ(checked.out, expand("@/check.bin: OK\n@/empty.bin: OK\n\\@/line\\nfeed.bin: OK\n"
                                      "@/back\\slash.bin: OK\n@/cr\r.bin: OK\n\\@/all\\\\three\\r\\n.bin: OK\n"
                                      "@/-dash.bin: OK\n"))
            << form;
        EXPECT_EQ(checked.err, "") << form;
        EXPECT_EQ(checked.status, 0) << form;
    }
}

// A tab in a name is written raw in every line form ended by a line feed,
// and in the check's result line.
TEST(CheckRoundTrip, TabInANameStaysRaw) {
    // The file holds the single byte "x", whose CRC is 2200 in hexadecimal; the library's line
    // below gives the same value in decimal, 2 * 4096 + 2 * 256 = 8704.
    const std::string name = ToolFiles::write_folder("tab", {{"t\tt.bin", "x"}}) + "/t\tt.bin";
    EXPECT_EQ(run_tool({"crc", "--brief", name}).out, "2200  " + name + "\n");
    EXPECT_EQ(run_tool({"crc", name}).out, "\ncrc is 8704\n2200  " + name + "\n");
    EXPECT_EQ(run_tool({"crc", "--tag", name}).out, "CRC16 (" + name + ") = 2200\n");
    // Each line is checked as a list of its own, so a fault in one form cannot hide behind the
    // other.
    for (const std::string &line : {"2200  " + name + "\n", "CRC16 (" + name + ") = 2200\n"}) {
        const ToolRun checked = run_tool({"crc", "-c"}, line);
        EXPECT_EQ(checked.out, name + ": OK\n");
        EXPECT_EQ(checked.err, "");
        EXPECT_EQ(checked.status, 0);
    }
}

// Lists written with -z are for other programs: crc -c reads lines ended by
// a line feed, and finds none properly formatted in one.
TEST(CheckRoundTrip, ZeroListIsNoList) {
    for (const std::vector<std::string> &form : std::vector<std::vector<std::string>>{{"-z"}, {"-z", "--tag"}}) {
        // Plain names are used on purpose. With -z names are written raw, so one holding a line
        // feed would break the list into lines, while these leave it without a single line feed.
        const std::string list =
            write_list("zero.list", form, expand(std::vector<std::string>{"@/check.bin", "@/x.bin"}));
        const ToolRun checked = run_tool({"crc", "-c", list});
        EXPECT_EQ(checked.out, "") << form.back();
        // The path stands without quotes because it holds nothing that calls for them; the
        // list_name_quoted row shows a name with a space being quoted.
        EXPECT_EQ(checked.err, "vekimager-util: " + list + ": no properly formatted checksum lines found\n") << form.back();
        EXPECT_EQ(checked.status, 1) << form.back();
    }
}

// crc -z FILES, split at its NUL bytes, as "xargs -0" and "read -d ''" split
// it: one record per file, each the file's CRC and its name as given, raw.
TEST(CheckRoundTrip, ZeroOutputSplitsIntoTheFiles) {
    const std::vector<std::string> files = expand(kAwkwardFiles);
    for (const std::vector<std::string> &form :
         std::vector<std::vector<std::string>>{{"-z"}, {"--brief", "--zero"}, {"-bz"}, {"-z", "--tag"}}) {
        std::vector<std::string> args = {"crc"};
        args.insert(args.end(), form.begin(), form.end());
        args.push_back("--");
        args.insert(args.end(), files.begin(), files.end());
        const ToolRun made = run_tool(args);
        EXPECT_EQ(made.err, "");
        EXPECT_EQ(made.status, 0);
        // Stops here on empty output, since back() on an empty string is undefined.
        ASSERT_FALSE(made.out.empty());
        // The split below drops whatever follows the last NUL, so an unterminated final record has
        // to be caught here.
        EXPECT_EQ(made.out.back(), '\0');

        std::vector<std::string> records;
        // Each pass takes the bytes up to the next NUL and resumes just after it. For "ab\0c\0"
        // the NULs are at 2 and 4, giving "ab" and "c"; the search from 5, the string's end, then
        // finds nothing and the loop stops.
        for (size_t at = 0, end; (end = made.out.find('\0', at)) != std::string::npos; at = end + 1)
            records.push_back(made.out.substr(at, end - at));
        // Must be fatal: the loop below indexes records by the position of the file.
        ASSERT_EQ(records.size(), files.size()) << form[0];
        // The expected layout is read from the form's last word, and the asterisk from its first,
        // so a new form has to keep --tag last and -bz first to be recognised.
        const bool tagged = form.back() == "--tag";
        const bool binary = form[0] == "-bz";
        for (size_t i = 0; i < files.size(); ++i) {
            // The CRC as crc --brief writes it for the same file.
            const std::string brief = run_tool({"crc", "--brief", "--", files[i]}).out;
            // The --brief line of an escaped name starts with a backslash, which moves the four
            // digits along by one: "\9738" is read from position 1, "2200" from position 0.
            const std::string crc = brief.substr(brief[0] == '\\' ? 1 : 0, 4);
            // The name is compared exactly as it was passed, with no escaping even for a line
            // feed, since the NUL alone separates records.
            EXPECT_EQ(records[i], tagged ? "CRC16 (" + files[i] + ") = " + crc
                                         : crc + (binary ? " *" : "  ") + files[i])
                << form[0];
        }
    }
}

}  // namespace
