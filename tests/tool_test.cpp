// The command-line tool as a user sees it: its standard output, standard
// error and exit status for each subcommand, output form and kind of bad
// input, byte for byte.
#include <gtest/gtest.h>

#include <openssl/crypto.h>

#include <fcntl.h>
#include <openssl/opensslv.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <map>
#include <string>
#include <vector>

#include "models.h"
#include "run_tool.h"
#include "tool_files.h"
#include "tool_usage.h"

namespace {

using namespace std::string_literals;

bool openssl_is_boringssl() {
#ifdef OPENSSL_IS_BORINGSSL
    return true;
#else
    return false;
#endif
}

const std::string kCheckLine = "\ncrc is 47933\n";
const std::string kCppLines = "getsize is chromatix_cpp_type\ngetsize size 44344 \n";
const std::string kDefaultLines = "getsize is chromatix_parms_type\ngetsize size 70460 \n";
const std::string kHash0 = "5ea0023ba580604fc5319700c8fb3c16fb0e5bed";
const std::string kHash1 = "deef1f3640ddc86a7522491b7c733fc090b2e12b";
const std::string kHash2 = "11b22166d14442f032570228fef0eb2163650498";

class ToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolTest, OutputErrorsAndStatus) {
    expect_case(GetParam());
}

// Without --brief: the library's lines, as the tool has always shown them.
INSTANTIATE_TEST_SUITE_P(
    Plain, ToolTest,
    ::testing::Values(
        ToolCase{"size_each_name", {"size", "cpp", "zsl_cpp", ""}, "",
                 kCppLines + "getsize is chromatix_3a_parms_type\ngetsize size 96136 \n" + kDefaultLines, "", 0},
        ToolCase{"crc_stdin_by_default", {"crc"}, "123456789", kCheckLine + "bb3d  -\n", "", 0},
        ToolCase{"crc_dash_is_stdin", {"crc", "-"}, "123456789", kCheckLine + "bb3d  -\n", "", 0},
        ToolCase{"crc_files", {"crc", "@/check.bin", "@/empty.bin"}, "",
                 kCheckLine + "bb3d  @/check.bin\n\ncrc is 0\n0000  @/empty.bin\n", "", 0},
        ToolCase{"crc_proc_file_of_size_0_is_read", {"crc", "/proc/sys/kernel/ostype"}, "",
                 "\ncrc is 12541\n30fd  /proc/sys/kernel/ostype\n", "", 0},
        ToolCase{"crc_missing_file_others_go_on", {"crc", "@/none.bin", "@/check.bin"}, "",
                 kCheckLine + "bb3d  @/check.bin\n", "vekimager-util: @/none.bin: No such file or directory\n", 1},
        ToolCase{"crc_directory", {"crc", "@/folder"}, "", "", "vekimager-util: @/folder: Is a directory\n", 1},
        ToolCase{"hash_range_ends", {"hash", "0", "-1", "2147483647", "-2147483648", "007"}, "",
                 kHash0 + "  0\n"
                 "a363d1163c3ad0e04e28c8ac8ba236a0dd0b3491  -1\n"
                 "f35eada3d901e20c02dd96282e82383a8886adc7  2147483647\n"
                 "980e83c9f5bcdb6c3354962cdbdd19c4fa044203  -2147483648\n"
                 "31186c94d05a6883e2cd198e6526d66a7a8f8840  007\n",
                 "", 0},
        ToolCase{"hash_bad_numbers_others_go_on",
                 {"hash", "12abc", "", "2147483648", "-2147483649", "0x10", " ", "+5", "1 ", "1-", "0"}, "",
                 kHash0 + "  0\n",
                 "vekimager-util: \"12abc\": not a decimal number\n"
                 "vekimager-util: \"\": not a decimal number\n"
                 "vekimager-util: \"2147483648\": out of the 32-bit range -2147483648 to 2147483647\n"
                 "vekimager-util: \"-2147483649\": out of the 32-bit range -2147483648 to 2147483647\n"
                 "vekimager-util: \"0x10\": not a decimal number\n"
                 "vekimager-util: \" \": not a decimal number\n"
                 "vekimager-util: \"+5\": not a decimal number\n"
                 "vekimager-util: \"1 \": not a decimal number\n"
                 "vekimager-util: \"1-\": not a decimal number\n",
                 1},
        ToolCase{"version", {"--version"}, "", kVersionText, "", 0}),
    case_name);

// --brief, before or after the subcommand: one line of the tool's own per
// item and none of the library's.
INSTANTIATE_TEST_SUITE_P(
    Brief, ToolTest,
    ::testing::Values(
        ToolCase{"size_every_kind", {"--brief", "size", "video_cpp", "zsl", "x_common", "postproc", ""}, "",
                 "44344  chromatix_cpp_type  video_cpp\n"
                 "96136  chromatix_3a_parms_type  zsl\n"
                 "56520  chromatix_VFE_common_type  x_common\n"
                 "15340  chromatix_sw_postproc_type  postproc\n"
                 "70460  chromatix_parms_type  \n",
                 "", 0},
        ToolCase{"size_after_the_subcommand", {"size", "--brief", "video_cpp"}, "",
                 "44344  chromatix_cpp_type  video_cpp\n", "", 0},
        ToolCase{"crc_files_and_stdin", {"crc", "--brief", "@/check.bin", "-", "@/empty.bin"}, "123456789",
                 "bb3d  @/check.bin\nbb3d  -\n0000  @/empty.bin\n", "", 0},
        ToolCase{"crc_before_the_subcommand", {"--brief", "crc"}, "abc", "9738  -\n", "", 0},
        ToolCase{"crc_failure_between_items", {"crc", "--brief", "@/check.bin", "@/none.bin", "@/x.bin"}, "",
                 "bb3d  @/check.bin\n2200  @/x.bin\n",
                 "vekimager-util: @/none.bin: No such file or directory\n", 1},
        ToolCase{"hash_same_as_plain", {"hash", "--brief", "0", "x", "1"}, "",
                 kHash0 + "  0\n" + kHash1 + "  1\n", "vekimager-util: \"x\": not a decimal number\n", 1}),
    case_name);

// Names that would break the line structure are escaped as sha1sum does;
// messages never pass a control character through raw.
INSTANTIATE_TEST_SUITE_P(
    Escaped, ToolTest,
    ::testing::Values(
        ToolCase{"crc_line_feed", {"crc", "@/line\nfeed.bin"}, "", "\ncrc is 8704\n\\2200  @/line\\nfeed.bin\n", "", 0},
        ToolCase{"crc_brief_backslash_and_cr", {"crc", "--brief", "@/back\\slash.bin", "@/cr\r.bin"}, "",
                 "\\9738  @/back\\\\slash.bin\n\\2200  @/cr\\r.bin\n", "", 0},
        // A file's name in a message is quoted as sha1sum quotes it.
        ToolCase{"crc_message_with_controls", {"crc", "@/no\nsuch\t\x1b.bin"}, "", "",
                 "vekimager-util: '@/no'$'\\n''such'$'\\t\\033''.bin': No such file or directory\n", 1},
        ToolCase{"size_brief_line_feed", {"size", "--brief", "a\nb_cpp", "back\\slash"}, "",
                 "\\44344  chromatix_cpp_type  a\\nb_cpp\n\\70460  chromatix_parms_type  back\\\\slash\n", "", 0},
        // Only a backslash, line feed or carriage return is escaped: a tab or
        // another control byte stays raw on standard output.
        ToolCase{"size_brief_tab_raw", {"size", "--brief", "a\tb", "c\x01\td\\"}, "",
                 "70460  chromatix_parms_type  a\tb\n\\70460  chromatix_parms_type  c\x01\td\\\\\n", "", 0},
        ToolCase{"hash_message_with_carriage_return", {"hash", "5\r"}, "", "",
                 "vekimager-util: \"5\\r\": not a decimal number\n", 1},
        // Control bytes, and only they, are written as \xHH: 0x1f and 0x7f,
        // not 0x20, 0x7e or 0x80.
        ToolCase{"hash_messages_at_the_control_bounds", {"hash", "a\x1f", "a\x20", "a\x7e", "a\x7f", "a\x80", "0"}, "",
                 kHash0 + "  0\n",
                 "vekimager-util: \"a\\x1f\": not a decimal number\n"
                 "vekimager-util: \"a \": not a decimal number\n"
                 "vekimager-util: \"a~\": not a decimal number\n"
                 "vekimager-util: \"a\\x7f\": not a decimal number\n"
                 "vekimager-util: \"a\x80\": not a decimal number\n",
                 1},
        ToolCase{"size_message_at_the_control_bounds", {"size", "-"}, std::string("a\0\x1f\x20\x7e\x7f\x80\\\r\\\n", 11),
                 "", "vekimager-util: \"a\\x00\\x1f ~\\x7f\x80\\\\\\r\\\\\": name holds a NUL byte\n", 1},
        ToolCase{"unknown_subcommand_with_escape", {"\x1b[2J"}, "", "",
                 "vekimager-util: unknown subcommand \"\\x1b[2J\"\n" + kTry, 2}),
    case_name);

// crc's other line forms, as sha1sum's options choose them: -b marks the
// name with "*", -t with a blank; --tag writes "CRC16 (NAME) = CRC", -z ends
// the line with a NUL and leaves the name raw. --tag and -z keep the
// library's lines off standard output, as --brief does.
INSTANTIATE_TEST_SUITE_P(
    Forms, ToolTest,
    ::testing::Values(
        ToolCase{"binary_with_the_library_line", {"crc", "-b", "@/check.bin"}, "", kCheckLine + "bb3d *@/check.bin\n",
                 "", 0},
        ToolCase{"text_with_the_library_line", {"crc", "--text", "@/check.bin"}, "",
                 kCheckLine + "bb3d  @/check.bin\n", "", 0},
        ToolCase{"binary_brief_escaped", {"crc", "--brief", "-b", "@/line\nfeed.bin", "-"}, "abc",
                 "\\2200 *@/line\\nfeed.bin\n9738 *-\n", "", 0},
        ToolCase{"last_of_binary_and_text_wins", {"--brief", "crc", "-b", "-t", "@/x.bin", "--binary"}, "",
                 "2200 *@/x.bin\n", "", 0},
        ToolCase{"tag_stdin_and_files", {"crc", "--tag", "-", "@/check.bin"}, "123456789",
                 "CRC16 (-) = bb3d\nCRC16 (@/check.bin) = bb3d\n", "", 0},
        ToolCase{"tag_escaped", {"crc", "--tag", "@/back\\slash.bin", "@/cr\r.bin", "@/line\nfeed.bin"}, "",
                 "\\CRC16 (@/back\\\\slash.bin) = 9738\n\\CRC16 (@/cr\\r.bin) = 2200\n"
                 "\\CRC16 (@/line\\nfeed.bin) = 2200\n",
                 "", 0},
        ToolCase{"tag_binary_has_no_marker", {"crc", "--tag", "-b", "@/check.bin"}, "",
                 "CRC16 (@/check.bin) = bb3d\n", "", 0},
        ToolCase{"text_then_tag", {"crc", "-t", "--tag", "@/x.bin"}, "", "CRC16 (@/x.bin) = 2200\n", "", 0},
        ToolCase{"tag_failure_between_items", {"crc", "--tag", "@/x.bin", "@/none.bin", "@/empty.bin"}, "",
                 "CRC16 (@/x.bin) = 2200\nCRC16 (@/empty.bin) = 0000\n",
                 "vekimager-util: @/none.bin: No such file or directory\n", 1},
        ToolCase{"zero_names_raw", {"crc", "-z", "@/line\nfeed.bin", "@/all\\three\r\n.bin", "-"}, "abc",
                 "2200  @/line\nfeed.bin\0"
                 "2200  @/all\\three\r\n.bin\0"
                 "9738  -\0"s,
                 "", 0},
        ToolCase{"zero_binary_grouped", {"crc", "-bz", "@/cr\r.bin"}, "", "2200 *@/cr\r.bin\0"s, "", 0},
        ToolCase{"tag_zero", {"--brief", "crc", "--tag", "--zero", "@/back\\slash.bin"}, "",
                 "CRC16 (@/back\\slash.bin) = 9738\0"s, "", 0},
        ToolCase{"zero_message_ends_with_a_line_feed", {"crc", "-z", "@/none\n.bin", "@/x.bin"}, "",
                 "2200  @/x.bin\0"s, "vekimager-util: '@/none'$'\\n''.bin': No such file or directory\n", 1}),
    case_name);

// "-" in size and hash: the items are the lines of standard input.
INSTANTIATE_TEST_SUITE_P(
    StdinItems, ToolTest,
    ::testing::Values(
        ToolCase{"size_lines_and_arguments", {"size", "--brief", "zsl", "-", "video_cpp"}, "a_cpp\n\nlast",
                 "96136  chromatix_3a_parms_type  zsl\n44344  chromatix_cpp_type  a_cpp\n"
                 "70460  chromatix_parms_type  \n70460  chromatix_parms_type  last\n"
                 "44344  chromatix_cpp_type  video_cpp\n",
                 "", 0},
        ToolCase{"size_plain_from_stdin", {"size", "-"}, "cpp\n", kCppLines, "", 0},
        ToolCase{"size_empty_stdin", {"size", "-"}, "", "", "", 0},
        // The library would see only "a", so the line fails and the rest go on.
        ToolCase{"size_name_with_nul_fails", {"size", "-"}, std::string("cpp\na\0_zsl\ncpp\n", 15),
                 kCppLines + kCppLines, "vekimager-util: \"a\\x00_zsl\": name holds a NUL byte\n", 1},
        ToolCase{"size_brief_name_with_nul_fails", {"size", "--brief", "-"}, std::string("a\0b\nzsl", 7),
                 "96136  chromatix_3a_parms_type  zsl\n", "vekimager-util: \"a\\x00b\": name holds a NUL byte\n", 1},
        ToolCase{"hash_lines", {"hash", "-"}, "0\n12abc\n1", kHash0 + "  0\n" + kHash1 + "  1\n",
                 "vekimager-util: \"12abc\": not a decimal number\n", 1},
        // A line's one carriage return before its line feed, or at the end
        // of a last line without one, is dropped, as crc -c drops it; any
        // other stays, and so does one in an argument, which is no line.
        ToolCase{"hash_dos_line", {"hash", "-"}, "1\r\n", kHash1 + "  1\n", "", 0},
        ToolCase{"hash_dos_lines", {"--brief", "hash", "-"}, "2\r\n1\r", kHash2 + "  2\n" + kHash1 + "  1\n", "", 0},
        ToolCase{"hash_dos_line_drops_one_return", {"hash", "-"}, "2\r\r\n", "",
                 "vekimager-util: \"2\\r\": not a decimal number\n", 1},
        ToolCase{"hash_return_first_stays", {"hash", "-"}, "\r2\n", "",
                 "vekimager-util: \"\\r2\": not a decimal number\n", 1},
        ToolCase{"hash_return_in_an_argument_stays", {"hash", "2\r"}, "",
                 "", "vekimager-util: \"2\\r\": not a decimal number\n", 1},
        ToolCase{"size_dos_lines", {"--brief", "size", "-"}, "cpp\r\nzsl\r\r\nc\rpp\n\r\nlast\r",
                 "44344  chromatix_cpp_type  cpp\n\\96136  chromatix_3a_parms_type  zsl\\r\n"
                 "\\70460  chromatix_parms_type  c\\rpp\n70460  chromatix_parms_type  \n"
                 "70460  chromatix_parms_type  last\n",
                 "", 0},
        ToolCase{"size_dos_line_named_in_a_message", {"size", "-"}, std::string("a\0\r\n", 4), "",
                 "vekimager-util: \"a\\x00\": name holds a NUL byte\n", 1},
        ToolCase{"dash_after_double_dash_is_still_stdin", {"hash", "--", "-"}, "1\n", kHash1 + "  1\n", "", 0}),
    case_name);

// Usage errors: one message form, naming the problem, then the usage of the
// subcommand it is in (the tool's at top level); status 2.
INSTANTIATE_TEST_SUITE_P(
    Usage, ToolTest,
    ::testing::Values(
        ToolCase{"no_subcommand", {}, "", "", "vekimager-util: missing subcommand\n" + kTry, 2},
        ToolCase{"brief_alone", {"--brief"}, "", "", "vekimager-util: missing subcommand\n" + kTry, 2},
        ToolCase{"unknown_subcommand", {"checksum", "x"}, "", "",
                 "vekimager-util: unknown subcommand \"checksum\"\n" + kTry, 2},
        ToolCase{"unknown_top_option", {"--frobnicate"}, "", "",
                 "vekimager-util: unknown option \"--frobnicate\"\n" + kTry, 2},
        // Before the subcommand, even an option of the subcommand's is the tool's.
        ToolCase{"subcommand_option_before_it", {"-c", "crc", "@/check.bin"}, "", "",
                 "vekimager-util: unknown option \"-c\"\n" + kTry, 2},
        ToolCase{"unknown_option_before_subcommand", {"--frobnicate", "size", "a"}, "", "",
                 "vekimager-util: unknown option \"--frobnicate\"\n" + kTry, 2},
        ToolCase{"size_unknown_option", {"size", "-x"}, "", "",
                 "vekimager-util: size: unknown option \"-x\"\n" + kSizeTry, 2},
        // An unknown letter in a group of short flags is named alone, wherever
        // it stands, and help in the same group does not hide it.
        ToolCase{"unknown_letter_before_help", {"size", "-xh", "a"}, "", "",
                 "vekimager-util: size: unknown option \"-x\"\n" + kSizeTry, 2},
        ToolCase{"unknown_letter_before_check", {"crc", "-xc", "l"}, "", "",
                 "vekimager-util: crc: unknown option \"-x\"\n" + kCrcTry, 2},
        ToolCase{"double_dash_before_the_subcommand", {"--", "size", "--brief", "cpp"}, "",
                 "44344  chromatix_cpp_type  cpp\n", "", 0},
        ToolCase{"double_dash_before_no_subcommand", {"--", "x"}, "", "",
                 "vekimager-util: unknown subcommand \"x\"\n" + kTry, 2},
        ToolCase{"second_double_dash_is_no_subcommand", {"--", "--", "size", "a"}, "", "",
                 "vekimager-util: unknown subcommand \"--\"\n" + kTry, 2},
        // Only hash takes a negative number without "--"; elsewhere -1 is an option.
        ToolCase{"digit_option_in_size", {"size", "-1x"}, "", "", "vekimager-util: size: unknown option \"-1\"\n" + kSizeTry, 2},
        ToolCase{"dash_in_a_group", {"crc", "-c-", "l"}, "", "", "vekimager-util: crc: unknown option \"-c-\"\n" + kCrcTry, 2},
        ToolCase{"size_short_b_is_not_brief", {"size", "-b", "cpp"}, "", "",
                 "vekimager-util: size: unknown option \"-b\"\n" + kSizeTry, 2},
        ToolCase{"size_version", {"size", "--version"}, "", "",
                 "vekimager-util: size: unknown option \"--version\"\n" + kSizeTry, 2},
        ToolCase{"hash_unknown_option", {"hash", "-x"}, "", "",
                 "vekimager-util: hash: unknown option \"-x\"\n" + kHashTry, 2},
        ToolCase{"crc_unknown_option", {"crc", "--frob", "@/check.bin"}, "", "",
                 "vekimager-util: crc: unknown option \"--frob\"\n" + kCrcTry, 2},
        // Help ends the reading where it stands: an error before it stands.
        ToolCase{"unknown_option_then_help", {"crc", "--bogus", "--help"}, "", "",
                 "vekimager-util: crc: unknown option \"--bogus\"\n" + kCrcTry, 2},
        ToolCase{"unknown_top_option_then_help", {"--bogus", "--help"}, "", "",
                 "vekimager-util: unknown option \"--bogus\"\n" + kTry, 2},
        ToolCase{"size_without_names", {"size"}, "", "", "vekimager-util: size: missing NAME\n" + kSizeTry, 2},
        ToolCase{"hash_without_numbers", {"hash", "--brief"}, "", "",
                 "vekimager-util: hash: missing NUMBER\n" + kHashTry, 2},
        ToolCase{"time_takes_nothing", {"time", "now"}, "", "",
                 "vekimager-util: time: unexpected argument \"now\"\n" + kTimeTry, 2},
        ToolCase{"time_takes_nothing_after_double_dash", {"time", "--", "-x"}, "", "",
                 "vekimager-util: time: unexpected argument \"-x\"\n" + kTimeTry, 2},
        ToolCase{"check_option_without_check", {"crc", "--quiet", "@/check.bin"}, "", "",
                 "vekimager-util: crc: the --quiet option is meaningful only with --check\n" + kCrcTry, 2},
        ToolCase{"ignore_missing_without_check", {"crc", "--ignore-missing"}, "", "",
                 "vekimager-util: crc: the --ignore-missing option is meaningful only with --check\n" + kCrcTry,
                 2},
        ToolCase{"status_without_check", {"crc", "--status"}, "", "",
                 "vekimager-util: crc: the --status option is meaningful only with --check\n" + kCrcTry, 2},
        ToolCase{"strict_without_check", {"crc", "--strict", "@/check.bin"}, "", "",
                 "vekimager-util: crc: the --strict option is meaningful only with --check\n" + kCrcTry, 2},
        ToolCase{"short_warn_without_check", {"crc", "-w"}, "", "",
                 "vekimager-util: crc: the --warn option is meaningful only with --check\n" + kCrcTry, 2},
        ToolCase{"zero_with_check", {"crc", "-c", "-z", "@/x.bin"}, "", "",
                 "vekimager-util: crc: the --zero option is not allowed with --check\n" + kCrcTry, 2},
        ToolCase{"tag_with_check", {"crc", "--tag", "--check"}, "", "",
                 "vekimager-util: crc: the --tag option is not allowed with --check\n" + kCrcTry, 2},
        ToolCase{"tag_then_text", {"crc", "--tag", "-t", "@/x.bin"}, "", "",
                 "vekimager-util: crc: the --tag option is not allowed with --text\n" + kCrcTry, 2},
        ToolCase{"check_only_option_with_tag", {"crc", "--tag", "--quiet", "@/x.bin"}, "", "",
                 "vekimager-util: crc: the --quiet option is meaningful only with --check\n" + kCrcTry, 2},
        ToolCase{"crc_forms_are_crcs_alone", {"size", "-z", "cpp"}, "", "",
                 "vekimager-util: size: unknown option \"-z\"\n" + kSizeTry, 2},
        ToolCase{"tag_before_the_subcommand", {"--tag", "crc", "@/x.bin"}, "", "",
                 "vekimager-util: unknown option \"--tag\"\n" + kTry, 2},
        ToolCase{"negative_numbers_are_not_options", {"hash", "-1", "-2147483648"}, "",
                 "a363d1163c3ad0e04e28c8ac8ba236a0dd0b3491  -1\n980e83c9f5bcdb6c3354962cdbdd19c4fa044203  -2147483648\n",
                 "", 0},
        ToolCase{"double_dash_ends_options", {"size", "--brief", "--", "-x", "--brief"}, "",
                 "70460  chromatix_parms_type  -x\n70460  chromatix_parms_type  --brief\n", "", 0},
        ToolCase{"double_dash_after_an_item", {"size", "--brief", "a", "--", "-b", "--"}, "",
                 "70460  chromatix_parms_type  a\n70460  chromatix_parms_type  -b\n"
                 "70460  chromatix_parms_type  --\n", "", 0},
        ToolCase{"double_dash_after_a_file", {"crc", "--brief", "@/check.bin", "--", "@/-dash.bin"}, "",
                 "bb3d  @/check.bin\nbb3d  @/-dash.bin\n", "", 0},
        ToolCase{"double_dash_after_a_number", {"hash", "1", "--", "-1"}, "",
                 kHash1 + "  1\n" + "a363d1163c3ad0e04e28c8ac8ba236a0dd0b3491  -1\n", "", 0},
        ToolCase{"double_dash_alone_is_no_name", {"size", "--"}, "", "",
                 "vekimager-util: size: missing NAME\n" + kSizeTry, 2},
        ToolCase{"double_dash_for_a_dash_file", {"crc", "--brief", "--", "@/-dash.bin"}, "",
                 "bb3d  @/-dash.bin\n", "", 0}),
    case_name);

// A flag takes no value: "--brief=0" is not "no --brief", as sha1sum's
// options refuse one too.
INSTANTIATE_TEST_SUITE_P(
    FlagValue, ToolTest,
    ::testing::Values(
        ToolCase{"brief_zero", {"size", "--brief=0", "cpp"}, "", "",
                 "vekimager-util: size: option \"--brief\" takes no value\n" + kSizeTry, 2},
        ToolCase{"brief_word_at_top_level", {"--brief=foo", "size", "cpp"}, "", "",
                 "vekimager-util: option \"--brief\" takes no value\n" + kTry, 2},
        ToolCase{"brief_empty_value", {"hash", "--brief=", "1"}, "", "",
                 "vekimager-util: hash: option \"--brief\" takes no value\n" + kHashTry, 2},
        ToolCase{"check", {"crc", "--check=yes"}, "", "",
                 "vekimager-util: crc: option \"--check\" takes no value\n" + kCrcTry, 2},
        ToolCase{"quiet", {"crc", "-c", "--quiet=1"}, "", "",
                 "vekimager-util: crc: option \"--quiet\" takes no value\n" + kCrcTry, 2},
        ToolCase{"status", {"crc", "-c", "--status=0"}, "", "",
                 "vekimager-util: crc: option \"--status\" takes no value\n" + kCrcTry, 2},
        ToolCase{"strict", {"crc", "-c", "--strict=true"}, "", "",
                 "vekimager-util: crc: option \"--strict\" takes no value\n" + kCrcTry, 2},
        ToolCase{"warn", {"crc", "-c", "--warn=1"}, "", "",
                 "vekimager-util: crc: option \"--warn\" takes no value\n" + kCrcTry, 2},
        ToolCase{"ignore_missing", {"crc", "-c", "--ignore-missing=no"}, "", "",
                 "vekimager-util: crc: option \"--ignore-missing\" takes no value\n" + kCrcTry, 2},
        // getopt reads the '=' after a short flag as one more short option,
        // which none is: "sha1sum -c=1" says "invalid option -- '='".
        ToolCase{"short_check", {"crc", "-c=1"}, "", "", "vekimager-util: crc: unknown option \"-=\"\n" + kCrcTry, 2},
        ToolCase{"short_warn_in_a_group", {"crc", "-cw=1"}, "", "",
                 "vekimager-util: crc: unknown option \"-=\"\n" + kCrcTry, 2},
        ToolCase{"tag", {"crc", "--tag=1"}, "", "",
                 "vekimager-util: crc: option \"--tag\" takes no value\n" + kCrcTry, 2},
        ToolCase{"short_zero_in_a_group", {"crc", "-bz=0"}, "", "",
                 "vekimager-util: crc: unknown option \"-=\"\n" + kCrcTry, 2},
        ToolCase{"help", {"time", "--help=1"}, "", "",
                 "vekimager-util: time: option \"--help\" takes no value\n" + kTimeTry, 2},
        ToolCase{"version", {"--version=1"}, "", "",
                 "vekimager-util: option \"--version\" takes no value\n" + kTry, 2},
        ToolCase{"another_subcommands_flag_is_unknown", {"size", "--check=1", "x"}, "", "",
                 "vekimager-util: size: unknown option \"--check=1\"\n" + kSizeTry, 2},
        ToolCase{"after_double_dash_an_item", {"size", "--brief", "--", "--brief=0"}, "",
                 "70460  chromatix_parms_type  --brief=0\n", "", 0}),
    case_name);

// A regular file on standard input is used up as sha1sum uses it up: from
// the offset the tool is given to the end of the file, so that a second "-"
// is empty and whatever reads the file next finds nothing left.
struct StdinFileCase {
    const char *label;
    std::vector<std::string> args;
    std::string input;
    off_t offset;  // where standard input's offset starts
    std::string out;
};

void PrintTo(const StdinFileCase &c, std::ostream *os) { *os << c.label; }

class StdinFile : public ::testing::TestWithParam<StdinFileCase> {};

TEST_P(StdinFile, IsReadToItsEnd) {
    const StdinFileCase &c = GetParam();
    ToolIo io;
    io.input = expand(c.input);
    io.input_offset = c.offset;
    const ToolRun run = run_tool(c.args, io);
    EXPECT_EQ(run.out, expand(c.out));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stdin_offset, static_cast<off_t>(io.input.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Items, StdinFile,
    ::testing::Values(
        StdinFileCase{"crc_twice", {"crc", "--brief", "-", "-"}, "123456789", 0, "bb3d  -\n0000  -\n"},
        StdinFileCase{"crc_plain", {"crc"}, "123456789", 0, kCheckLine + "bb3d  -\n"},
        StdinFileCase{"crc_from_the_given_offset", {"crc", "--brief", "-", "-"}, "ab123456789", 2,
                      "bb3d  -\n0000  -\n"},
        StdinFileCase{"check_list", {"crc", "-c"}, "bb3d  @/check.bin\n", 0, "@/check.bin: OK\n"},
        StdinFileCase{"size_names", {"size", "-"}, "cpp\n", 0, kCppLines},
        StdinFileCase{"hash_numbers", {"hash", "-"}, "1", 0, kHash1 + "  1\n"}),
    [](const ::testing::TestParamInfo<StdinFileCase> &info) { return info.param.label; });

// Standard input closed (<&-) or a folder (< .): every read of it fails,
// once. The item that reads it fails with that reason, the items after it
// still run, and the run ends with status 1, as sha1sum's does; a CPU limit
// ends a tool that would read again and again instead.
struct UnreadableStdinCase {
    const char *label;
    std::vector<std::string> args;
    std::string out;
    std::string err;  // "REASON" stands for the read's reason
    const char *peer_args = nullptr;  // sha1sum's arguments for the same input, if it reads it too
};

void PrintTo(const UnreadableStdinCase &c, std::ostream *os) { *os << c.label; }

class UnreadableStdin : public ::testing::TestWithParam<UnreadableStdinCase> {};

TEST_P(UnreadableStdin, FailsOnceWithTheReason) {
    const UnreadableStdinCase &c = GetParam();
    ToolFiles::write("ok.list", expand("bb3d  @/check.bin\n"));
    ToolFiles::write("dash.list", expand("bb3d  @/check.bin\n0000  -\n"));
    for (const bool closed : {true, false}) {
        ToolIo io;
        io.close_stdin = closed;
        io.stdin_path = closed ? nullptr : ".";
        io.limits = {{RLIMIT_CPU, 5}, {RLIMIT_FSIZE, 1 << 20}};
        const ToolRun run = run_tool(expand(c.args), io);
        std::string err = expand(c.err);
        for (size_t at; (at = err.find("REASON")) != std::string::npos;)
            err.replace(at, 6, closed ? "Bad file descriptor" : "Is a directory");
        EXPECT_EQ(run.out, expand(c.out)) << "closed " << closed;
        EXPECT_EQ(run.err, err) << "closed " << closed;
        EXPECT_EQ(run.status, 1) << "closed " << closed;
        if (c.peer_args != nullptr) {
            io.program = "sha1sum";
            std::vector<std::string> peer_args;
            if (*c.peer_args != '\0')
                peer_args.push_back(c.peer_args);
            EXPECT_EQ(run_tool(peer_args, io).status, run.status) << "sha1sum " << c.peer_args << ", closed " << closed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, UnreadableStdin,
    ::testing::Values(
        UnreadableStdinCase{"crc_by_default", {"crc"}, "", "vekimager-util: -: REASON\n", ""},
        UnreadableStdinCase{"crc_brief_dash_then_a_file", {"crc", "--brief", "-", "@/check.bin"}, "bb3d  @/check.bin\n",
                            "vekimager-util: -: REASON\n", "-"},
        UnreadableStdinCase{"crc_plain_dash_then_a_file", {"crc", "-", "@/x.bin"}, "\ncrc is 8704\n2200  @/x.bin\n",
                            "vekimager-util: -: REASON\n"},
        UnreadableStdinCase{"check_by_default", {"crc", "-c"}, "",
                            "vekimager-util: 'standard input': read error: REASON\n", "-c"},
        UnreadableStdinCase{"check_dash_twice_then_a_list", {"crc", "-c", "-", "-", "@/ok.list"}, "@/check.bin: OK\n",
                            "vekimager-util: 'standard input': read error: REASON\n"
                            "vekimager-util: 'standard input': read error: REASON\n"},
        // No list the tool opens takes standard input's place.
        UnreadableStdinCase{"check_list_naming_dash", {"crc", "-c", "@/dash.list"}, "@/check.bin: OK\n-: FAILED open or read\n",
                            "vekimager-util: -: REASON\nvekimager-util: WARNING: 1 listed file could not be read\n"},
        UnreadableStdinCase{"size_dash", {"size", "-"}, "", "vekimager-util: -: REASON\n"},
        UnreadableStdinCase{"size_brief_dash_between_names", {"--brief", "size", "cpp", "-", "zsl"},
                            "44344  chromatix_cpp_type  cpp\n96136  chromatix_3a_parms_type  zsl\n",
                            "vekimager-util: -: REASON\n"},
        UnreadableStdinCase{"hash_dash", {"hash", "-"}, "", "vekimager-util: -: REASON\n"},
        UnreadableStdinCase{"hash_dash_twice_then_a_number", {"hash", "-", "-", "1"}, kHash1 + "  1\n",
                            "vekimager-util: -: REASON\nvekimager-util: -: REASON\n"}),
    [](const ::testing::TestParamInfo<UnreadableStdinCase> &info) { return info.param.label; });

// Standard input is read from its offset: 9 bytes after 2 GiB are the whole
// item, and a file that ends where it ended when opened did not shrink.
TEST(ToolCrc, StdinPastAnOffsetIsOnlyTheRest) {
    const std::string path = ToolFiles::sparse("huge_then_check.bin", 2147483648LL);
    std::ofstream(path, std::ios::binary | std::ios::app) << "123456789";
    ToolIo io;
    io.stdin_path = path.c_str();
    io.input_offset = 2147483648LL;
    const ToolRun run = run_tool({"crc", "--brief", "-"}, io);
    EXPECT_EQ(run.out, "bb3d  -\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// A sysfs file says 4096 bytes and holds fewer: it has not shrunk.
TEST(ToolCrc, SysfsFileShorterThanItsSize) {
    const char *path = "/sys/devices/system/cpu/online";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        GTEST_SKIP() << path << " is not there (no /sys, as in a build chroot; the autopkgtest's sysfs-file runs this)";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char line[64];
    std::snprintf(line, sizeof line, "%04x  %s\n",
                  model::crc16_arc(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), path);
    const ToolRun run = run_tool({"crc", "--brief", path});
    EXPECT_EQ(run.out, line);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(ToolTime, PrintsTheLibraryLine) {
    const ToolRun run = run_tool({"time"});
    EXPECT_TRUE(std::regex_match(run.out, std::regex("gettimeofday return tv_sec [0-9]+ tv\\.tv_usec [0-9]+\n")))
        << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(ToolTime, BriefGivesSecondsAndSixDigitMicroseconds) {
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"--brief", "time"}, {"time", "--brief"}}) {
        const ToolRun run = run_tool(args);
        EXPECT_TRUE(std::regex_match(run.out, std::regex("[1-9][0-9]*\\.[0-9]{6}\n"))) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// The library's own line, read back: a failed clock fails the item; the
// microseconds keep their six digits.
ToolRun run_with_clock(const std::vector<std::string> &args, const std::string &plan) {
    ToolIo io = preloaded(VEKIMAGER_FAKE_TIME_PATH);
    io.env.push_back("VEKIMAGER_FAKE_TIME=" + plan);
    return run_tool(args, io);
}

// A library whose getsize prints other lines: --brief takes the kind from
// the library's own two lines, "getsize is KIND" and the size line of the
// size it returned; from lines of another form it names no kind, and the
// item fails with the lines shown. Without --brief they go out as they are.
TEST(ToolSize, BriefKindFromTheLibrarysLines) {
    ToolIo io = preloaded(VEKIMAGER_FAKE_GETSIZE_PATH);
    io.env.push_back("VEKIMAGER_FAKE_GETSIZE_LINES=getsize is other_kind\ngetsize size 12345 \n");
    const ToolRun taken = run_tool({"--brief", "size", "zsl", "cpp"}, io);
    EXPECT_EQ(taken.out, "12345  other_kind  zsl\n12345  other_kind  cpp\n");
    EXPECT_EQ(taken.err, "");
    EXPECT_EQ(taken.status, 0);
    // The lines, and how the message shows them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "\"\""},
        {"getsize: no kind\n", "\"getsize: no kind\\n\""},
        {"getsize is \ngetsize size 12345 \n", "\"getsize is \\ngetsize size 12345 \\n\""},
        {"getsize is other_kind", "\"getsize is other_kind\""},
        {"getsize is other_kind\n", "\"getsize is other_kind\\n\""},
        {"getsize is other_kind\ngetsize size 44344 \n", "\"getsize is other_kind\\ngetsize size 44344 \\n\""},
        {"getsize is other_kind\ngetsize size 12345\n", "\"getsize is other_kind\\ngetsize size 12345\\n\""},
        {"getsize is other_kind\ngetsize size 12345 \nmore\n",
         "\"getsize is other_kind\\ngetsize size 12345 \\nmore\\n\""},
        {"Getsize is other_kind\ngetsize size 12345 \n", "\"Getsize is other_kind\\ngetsize size 12345 \\n\""},
    };
    for (const auto &[lines, shown] : cases) {
        io.env.back() = "VEKIMAGER_FAKE_GETSIZE_LINES=" + lines;
        const ToolRun brief = run_tool({"--brief", "size", "zsl", "cpp"}, io);
        EXPECT_EQ(brief.out, "") << lines;
        // The next item still runs, and fails the same way.
        EXPECT_EQ(brief.err, "vekimager-util: \"zsl\": unexpected lines from the library: " + shown + "\n"
                             "vekimager-util: \"cpp\": unexpected lines from the library: " + shown + "\n")
            << lines;
        EXPECT_EQ(brief.status, 1) << lines;
        const ToolRun plain = run_tool({"size", "zsl"}, io);
        EXPECT_EQ(plain.out, lines);
        EXPECT_EQ(plain.status, 0) << lines;
    }
}

// libcrypto's SHA1 fails: generateHash writes nothing and cannot say so;
// no digest may be shown for it, with or without --brief.
TEST(ToolHash, FailedDigestFailsTheItem) {
    for (const bool brief : {false, true}) {
        const ToolIo io = preloaded(VEKIMAGER_FAKE_SHA1_PATH);
        std::vector<std::string> args = {"hash", "0", "-1"};
        if (brief)
            args.insert(args.begin(), "--brief");
        const ToolRun run = run_tool(args, io);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vekimager-util: \"0\": the library could not compute the digest\n"
                           "vekimager-util: \"-1\": the library could not compute the digest\n");
        EXPECT_EQ(run.status, 1);
    }
}

// The same failure from libcrypto itself: a configuration that activates
// only OpenSSL 3's null provider, which has no SHA-1. And both ways under
// valgrind where it is installed, which reports a comparison that reads a
// byte not yet set: the check must not pass or fail by what the stack held.
TEST(ToolHash, FailedDigestFailsTheItemFromSetBytesAlone) {
    ToolFiles::write("null-provider.cnf",
                     "openssl_conf = init\n[init]\nproviders = providers\n"
                     "[providers]\nnull = null\n[null]\nactivate = 1\n");
    struct Way {
        const char *label;
        ToolIo io;
        bool natively = true;  // also run without valgrind
    };
    std::vector<Way> ways = {{"failing SHA1 preloaded", preloaded(VEKIMAGER_FAKE_SHA1_PATH), false}};
#if !defined(OPENSSL_IS_BORINGSSL) && OPENSSL_VERSION_NUMBER >= 0x30000000L
    ways.push_back({"null provider", {}, true});
    ways.back().io.env = {"OPENSSL_CONF=" + ToolFiles::dir + "/null-provider.cnf"};
#endif
#ifndef VEKIMAGER_TOOL_SANITIZED
    // valgrind 3.19 gives up on some debug information (clang 14's DWARF 5):
    // it must run the tool cleanly once before it can judge it.
    const bool valgrind = std::string(VEKIMAGER_TOOL_EMULATOR).empty() &&
                          std::system("valgrind -q --error-exitcode=99 " VEKIMAGER_TOOL_PATH
                                      " --version >/dev/null 2>&1") == 0;
#else
    const bool valgrind = false;  // no valgrind beside a sanitizer's runtime
#endif
    for (const Way &way : ways) {
        for (const bool under_valgrind : {false, true}) {
            if (under_valgrind ? !valgrind : !way.natively)
                continue;
            SCOPED_TRACE(std::string(way.label) + (under_valgrind ? ", under valgrind" : ""));
            ToolIo io = way.io;
            std::vector<std::string> args = {"hash", "0", "-1"};
            if (under_valgrind) {
                io.program = "valgrind";
                args.insert(args.begin(), {"-q", "--error-exitcode=99", VEKIMAGER_TOOL_PATH});
            }
            const ToolRun run = run_tool(args, io);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "vekimager-util: \"0\": the library could not compute the digest\n"
                               "vekimager-util: \"-1\": the library could not compute the digest\n");
            EXPECT_EQ(run.status, 1);
        }
    }
    if (!valgrind)
        GTEST_SKIP() << "not under valgrind: it is not installed (the valgrind package), cannot read the tool, or the "
                        "tool is sanitized or emulated";
}

// libcrypto's configuration, as the header says: with OpenSSL 3 the first
// digest of a process opens the file OPENSSL_CONF names and later ones do
// not (a run that digests nothing opens it not at all), and a configuration
// that offers no SHA-1 (only the null provider) fails every digest, which
// the tool tells by its two calls; BoringSSL opens no file, whatever it says.
TEST(ToolHash, OnlyTheFirstDigestReadsOpenSslsConfiguration) {
    ToolFiles::write("plain.cnf", "# nothing set\n");
    ToolFiles::write("null.cnf", "openssl_conf = init\n[init]\nproviders = providers\n"
                                 "[providers]\nnull = null\n[null]\nactivate = 1\n");
    const auto opens = [](const std::string &config, const std::vector<std::string> &args, ToolRun &run) {
        const std::string path = ToolFiles::dir + "/" + config;
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
        ToolIo io;
        io.env = {"OPENSSL_CONF=" + path};
        run = run_tool(args, io);
        int events = 0;
        alignas(struct inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            events += static_cast<int>(n / sizeof(struct inotify_event));
        ::close(watch);
        return events;
    };
    const bool boringssl = openssl_is_boringssl();
    ToolRun run;
    EXPECT_EQ(opens("plain.cnf", {"hash", "0", "1", "0"}, run), boringssl ? 0 : 1);
    EXPECT_EQ(run.out, kHash0 + "  0\n" + kHash1 + "  1\n" + kHash0 + "  0\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(opens("plain.cnf", {"hash", "x"}, run), 0);
    EXPECT_EQ(run.status, 1);

    EXPECT_EQ(opens("null.cnf", {"--brief", "hash", "0", "1"}, run), boringssl ? 0 : 1);
    if (boringssl) {
        EXPECT_EQ(run.out, kHash0 + "  0\n" + kHash1 + "  1\n");
        EXPECT_EQ(run.status, 0);
    } else {
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vekimager-util: \"0\": the library could not compute the digest\n"
                           "vekimager-util: \"1\": the library could not compute the digest\n");
        EXPECT_EQ(run.status, 1);
    }
}

TEST(ToolTime, BriefFailsOnTheLibrarysFailureLine) {
    const ToolRun run = run_with_clock({"time", "--brief"}, "fail");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vekimager-util: time: gettimeofday failed\n");
    EXPECT_EQ(run.status, 1);
}

TEST(ToolTime, BriefPadsMicroseconds) {
    const ToolRun run = run_with_clock({"--brief", "time"}, "1798692805 5");
    EXPECT_EQ(run.out, "1798692805.000005\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// A clock before 1970 reports the second below the time and the
// microseconds past it; the brief line is the time itself.
TEST(ToolTime, BriefBefore1970IsTheSignedTime) {
    for (const auto &[clock, line] : std::vector<std::pair<std::string, std::string>>{
             {"-1 999999", "-0.000001\n"}, {"-2 500000", "-1.500000\n"}, {"-1 0", "-1.000000\n"}}) {
        const ToolRun run = run_with_clock({"time", "--brief"}, clock);
        EXPECT_EQ(run.out, line) << clock;
        EXPECT_EQ(run.status, 0) << clock;
    }
}

// time --brief reads both fields of the library's line back and checks
// them: microseconds from 0 to 999999 only (the library prints whatever the
// clock gives), any second time_t holds, the sign carried to the whole time
// before 1970. A clock it cannot read fails the item, never a wrong time.
struct ClockCase {
    const char *clock;  // the fake clock's "SECONDS MICROSECONDS"
    std::string out;    // nothing: the line is refused, status 1
    bool needs_64_bit_time = false;
};

void PrintTo(const ClockCase &c, std::ostream *os) { *os << c.clock; }

class BriefTime : public ::testing::TestWithParam<ClockCase> {};

TEST_P(BriefTime, FieldsCheckedAndSigned) {
    const ClockCase &c = GetParam();
    if (c.needs_64_bit_time && sizeof(time_t) < 8)
        GTEST_SKIP() << "time_t is " << sizeof(time_t) << " bytes here";
    const ToolRun run = run_with_clock({"--brief", "time"}, c.clock);
    EXPECT_EQ(run.out, c.out);
    if (c.out.empty()) {
        std::string sec = c.clock, usec = sec.substr(sec.find(' ') + 1);
        sec.resize(sec.find(' '));
        EXPECT_EQ(run.err, "vekimager-util: time: unexpected time line from the library: \"gettimeofday return "
                           "tv_sec " + sec + " tv.tv_usec " + usec + "\\n\"\n");
        EXPECT_EQ(run.status, 1);
    } else {
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, BriefTime,
    ::testing::Values(
        ClockCase{"5 1000000", ""}, ClockCase{"5 -1", ""}, ClockCase{"-1 1000000", ""}, ClockCase{"0 -1", ""},
        ClockCase{"5 999999", "5.999999\n"}, ClockCase{"5 0", "5.000000\n"}, ClockCase{"0 5", "0.000005\n"},
        ClockCase{"0 0", "0.000000\n"}, ClockCase{"-1 1", "-0.999999\n"},
        ClockCase{"2147483647 999999", "2147483647.999999\n"}, ClockCase{"-2147483648 0", "-2147483648.000000\n"},
        ClockCase{"-2147483648 1", "-2147483647.999999\n"},
        ClockCase{"2147483648 0", "2147483648.000000\n", true},
        ClockCase{"-2147483649 999999", "-2147483648.000001\n", true},
        ClockCase{"4294967296 1", "4294967296.000001\n", true},
        ClockCase{"9223372036854775807 999999", "9223372036854775807.999999\n", true},
        ClockCase{"-9223372036854775808 0", "-9223372036854775808.000000\n", true},
        ClockCase{"-9223372036854775808 1", "-9223372036854775807.999999\n", true}),
    [](const ::testing::TestParamInfo<ClockCase> &info) {
        std::string name = std::to_string(info.index) + "_";
        for (const char ch : std::string(info.param.clock))
            name += ch == '-' ? 'm' : ch == ' ' ? '_' : ch;
        return name;
    });

// Lines the library never prints, from a print_time preloaded in its
// place: time --brief takes only "gettimeofday return tv_sec S tv.tv_usec U"
// and its line feed, each number whole, however much else the library
// prints; a result below 0 fails the item with the reason (Input/output
// error when the library leaves none).
struct LibraryLineCase {
    const char *label;
    std::string line;
    std::string out;
    std::string err;  // with "<line>" for the line as a message shows it
    const char *times = "1";
    const char *result = nullptr;
    const char *error = nullptr;  // errno with RESULT
};

void PrintTo(const LibraryLineCase &c, std::ostream *os) { *os << c.label; }

class LibraryLine : public ::testing::TestWithParam<LibraryLineCase> {};

TEST_P(LibraryLine, TakenOnlyWhole) {
    const LibraryLineCase &c = GetParam();
    ToolIo io = preloaded(VEKIMAGER_FAKE_PRINT_TIME_PATH);
    io.env.push_back("VEKIMAGER_FAKE_TIME_LINE=" + c.line);
    io.env.push_back(std::string("VEKIMAGER_FAKE_TIME_TIMES=") + c.times);
    if (c.result != nullptr)
        io.env.push_back(std::string("VEKIMAGER_FAKE_TIME_RESULT=") + c.result);
    if (c.error != nullptr)
        io.env.push_back(std::string("VEKIMAGER_FAKE_TIME_ERRNO=") + c.error);
    const ToolRun run = run_tool({"time", "--brief"}, io);
    std::string err = c.err;
    const size_t at = err.find("<line>");
    if (at != std::string::npos) {
        std::string shown;
        for (int n = std::atoi(c.times); n > 0; --n)
            for (const char ch : c.line)
                shown += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        err.replace(at, 6, "vekimager-util: time: unexpected time line from the library: \"" + shown + "\"\n");
    }
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(run.status, c.out.empty() ? 1 : 0);
}

const std::string kTimeLine = "gettimeofday return tv_sec 5 tv.tv_usec 7\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, LibraryLine,
    ::testing::Values(
        LibraryLineCase{"the_library_s_form", kTimeLine, "5.000007\n", ""},
        LibraryLineCase{"no_line_feed", "gettimeofday return tv_sec 5 tv.tv_usec 7", "", "<line>"},
        // Its last byte is not taken for the line feed.
        LibraryLineCase{"no_line_feed_after_two_digits", "gettimeofday return tv_sec 5 tv.tv_usec 77", "", "<line>"},
        LibraryLineCase{"empty", "", "", "<line>"},
        LibraryLineCase{"two_lines", kTimeLine + kTimeLine, "", "<line>"},
        LibraryLineCase{"another_start", "gettimeofday returned tv_sec 5 tv.tv_usec 7\n", "", "<line>"},
        LibraryLineCase{"no_microseconds_field", "gettimeofday return tv_sec 5 tv_usec 7\n", "", "<line>"},
        LibraryLineCase{"seconds_alone", "gettimeofday return tv_sec 123456789012\n", "", "<line>"},
        LibraryLineCase{"no_seconds", "gettimeofday return tv_sec  tv.tv_usec 7\n", "", "<line>"},
        LibraryLineCase{"no_microseconds", "gettimeofday return tv_sec 5 tv.tv_usec \n", "", "<line>"},
        LibraryLineCase{"seconds_then_more", "gettimeofday return tv_sec 5x tv.tv_usec 7\n", "", "<line>"},
        LibraryLineCase{"microseconds_then_more", "gettimeofday return tv_sec 5 tv.tv_usec 7 \n", "", "<line>"},
        LibraryLineCase{"plus_sign", "gettimeofday return tv_sec +5 tv.tv_usec 7\n", "", "<line>"},
        LibraryLineCase{"seconds_past_64_bits", "gettimeofday return tv_sec 9223372036854775808 tv.tv_usec 7\n", "",
                        "<line>"},
        LibraryLineCase{"result_below_0", kTimeLine, "", "vekimager-util: time: No space left on device\n", "1", "-1"},
        LibraryLineCase{"result_below_0_without_errno", kTimeLine, "", "vekimager-util: time: Input/output error\n", "1",
                        "-1", "0"},
        // errno as the tool left it before the call: not the call's reason.
        LibraryLineCase{"result_below_0_errno_untouched", kTimeLine, "", "vekimager-util: time: Input/output error\n",
                        "1", "-1", "keep"},
        LibraryLineCase{"more_than_a_pipe_holds", kTimeLine, "", "<line>", "2000"}),
    [](const ::testing::TestParamInfo<LibraryLineCase> &info) { return info.param.label; });

// errno left set before the call (standard input closed: the tool's check
// of descriptor 0 fails with EBADF) is still not the call's reason.
TEST(LibraryLineStaleErrno, NotTheReasonOfAFailedCall) {
    ToolIo io = preloaded(VEKIMAGER_FAKE_PRINT_TIME_PATH);
    io.env.push_back("VEKIMAGER_FAKE_TIME_LINE=" + kTimeLine);
    io.env.push_back("VEKIMAGER_FAKE_TIME_RESULT=-1");
    io.env.push_back("VEKIMAGER_FAKE_TIME_ERRNO=keep");
    io.close_stdin = true;
    const ToolRun run = run_tool({"time", "--brief"}, io);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vekimager-util: time: Input/output error\n");
    EXPECT_EQ(run.status, 1);
}

// The library's line is read back from memory: time needs no writable /tmp.
TEST(ToolTime, WorksWithAReadOnlyTmp) {
#ifdef VEKIMAGER_TOOL_COVERAGE
    if (std::string(VEKIMAGER_TOOL_PATH).rfind("/tmp/", 0) == 0)
        GTEST_SKIP() << "the tool writes its coverage counts at exit, under the /tmp this run has read-only";
#endif
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{{"time"}, {"--brief", "time"}}) {
        ToolIo io;
        io.read_only_tmp = true;
        const ToolRun run = run_tool(args, io);
        if (run.status == 125)
            GTEST_SKIP() << "no private mount namespace for the tool here (it needs root, and / a mount point, which a "
                            "chroot's is not; the autopkgtest's read-only-tmp runs this)";
        EXPECT_TRUE(std::regex_match(run.out, std::regex(args.size() == 1
                                                             ? "gettimeofday return tv_sec [0-9]+ tv.tv_usec [0-9]+\n"
                                                             : "[0-9]+\\.[0-9]{6}\n")))
            << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// ulimit -f 0: the library's line is read back through no file, so the
// file-size limit (and its SIGXFSZ) does not touch it.
TEST(ToolTime, WorksUnderAFileSizeLimitOfZero) {
#ifdef VEKIMAGER_TOOL_COVERAGE
    GTEST_SKIP() << "the tool writes its coverage counts at exit, which the limit stops with SIGXFSZ";
#endif
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{{"time"}, {"--brief", "time"}}) {
        ToolIo io;
        io.stdout_path = "/dev/null";
        io.limits = {{RLIMIT_FSIZE, 0}};
        const ToolRun run = run_tool(args, io);
        EXPECT_EQ(run.err, "") << args[0];
        EXPECT_EQ(run.status, 0) << args[0];
    }
}

TEST(ToolTime, PlainShowsTheLibrarysLinesAsTheyAreAndFails) {
    const ToolRun run = run_with_clock({"time"}, "fail");
    EXPECT_EQ(run.out, "gettimeofday failed\ngettimeofday return tv_sec 0 tv.tv_usec 0\n");
    EXPECT_EQ(run.err, "vekimager-util: time: gettimeofday failed\n");
    EXPECT_EQ(run.status, 1);
}

// Merged into one file, the message follows the library's lines it is
// about: what stdout holds goes out before a message.
TEST(ToolTime, PlainFailureMessageAfterTheLinesWhenMerged) {
    ToolIo io = preloaded(VEKIMAGER_FAKE_TIME_PATH);
    io.env.push_back("VEKIMAGER_FAKE_TIME=fail");
    io.merge_stderr = true;
    const ToolRun run = run_tool({"time"}, io);
    EXPECT_EQ(run.out, "gettimeofday failed\ngettimeofday return tv_sec 0 tv.tv_usec 0\n"
                       "vekimager-util: time: gettimeofday failed\n");
    EXPECT_EQ(run.status, 1);
}

TEST(ToolTime, PlainCopiesTheLibrarysLineByteForByte) {
    const ToolRun run = run_with_clock({"time"}, "1798692805 5");
    EXPECT_EQ(run.out, "gettimeofday return tv_sec 1798692805 tv.tv_usec 5\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Help goes to stdout, starting with its usage lines as GNU tools' help
// does, then the description line.
TEST(ToolHelp, GoesToStdoutWithTheToolsUsage) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, kUsage}, {{"-h"}, kUsage}, {{"size", "--help"}, kSizeUsage}, {{"crc", "-h"}, kCrcUsage},
        {{"time", "--help"}, kTimeUsage}, {{"hash", "--help"}, kHashUsage}, {{"--brief", "crc", "-ch"}, kCrcUsage}};
    for (const auto &[args, usage] : cases) {
        const ToolRun run = run_tool(args);
        EXPECT_EQ(run.out.substr(0, usage.size()), usage) << args[0];
        EXPECT_NE(run.out.find("\nOptions:\n"), std::string::npos) << args[0];
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// Options are read in order: help or the version ends the reading where it
// stands, whatever comes after it; a problem before it is a usage error.
TEST(ToolHelp, FirstToEndTheReadingWins) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"-hx"}, {"--help"}},
        {{"--help", "--bogus"}, {"--help"}},
        {{"--version", "--help"}, {"--version"}},
        {{"--help", "--version"}, {"--help"}},
        {{"--version", "--bogus", "crc"}, {"--version"}},
        {{"crc", "--help", "--bogus"}, {"crc", "--help"}},
        {{"crc", "--help", "--tag", "--check"}, {"crc", "--help"}},
        {{"size", "--help", "--frob"}, {"size", "--help"}},
        {{"hash", "-h1"}, {"hash", "--help"}},
        {{"time", "--help", "extra"}, {"time", "--help"}}};
    for (const auto &[args, same_as] : cases) {
        const ToolRun run = run_tool(args), want = run_tool(same_as);
        EXPECT_EQ(run.out, want.out) << args[0] << " " << args[1];
        EXPECT_NE(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// Each help, byte for byte, and within 80 columns: a word cut from any of
// its lines, or its last line gone, fails here (tests/man_page_test.sh
// compares them with the manual page).
TEST(ToolHelp, EachHelpWhole) {
    const std::vector<std::pair<std::string, std::string>> helps = {
        {"", kToolHelp}, {"size", kSizeHelp}, {"crc", kCrcHelp}, {"time", kTimeHelp}, {"hash", kHashHelp}};
    for (const auto &[sub, text] : helps) {
        for (const char *flag : {"--help", "-h"}) {
            const std::vector<std::string> args =
                sub.empty() ? std::vector<std::string>{flag} : std::vector<std::string>{sub, flag};
            const ToolRun run = run_tool(args);
            EXPECT_EQ(run.out, text) << sub << " " << flag;
            for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
                EXPECT_LE(end - at, 80u) << sub << " " << flag << ": " << run.out.substr(at, end - at);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.status, 0);
        }
    }
}

// The version in GNU's form, within 80 columns too.
TEST(ToolHelp, VersionWhole) {
    const ToolRun run = run_tool({"--version"});
    EXPECT_EQ(run.out, kVersionText);
    for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_LE(end - at, 80u) << run.out.substr(at, end - at);
}

// Whether process PID sleeps in a write to a full pipe (the kernel's
// pipe_write, anon_pipe_write in newer kernels).
bool waits_to_write_a_pipe(pid_t pid) {
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string where;
    return wchan >> where && where.find("pipe_write") != std::string::npos;
}

// Two runs at once on one pipe, as "xargs -P2" starts them: each line
// arrives whole. Both runs fill the pipe and wait on it, so their writes
// interleave once it is read; written in blocks rather than lines, the
// lines would be torn at the blocks' edges.
TEST(ToolLines, WholeWhenTwoRunsShareAPipe) {
    const std::string long_name(150, 'n');
    std::vector<std::string> files;
    for (int i = 0; i < 400; ++i) {
        files.push_back(expand("@/") + long_name + std::to_string(i));
        ToolFiles::write(long_name + std::to_string(i), "x");
    }
    std::string list;
    for (const std::string &file : files)
        list += "2200  " + file + "\n";
    ToolFiles::write("many.list", list);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Every run writes a line naming each file: each outgrows the pipe, so
    // each ends up waiting on it while nothing is read.
    size_t names = 0;
    for (const std::string &file : files)
        names += file.size() + 1;
    ASSERT_LT(::fcntl(ends[0], F_GETPIPE_SZ), static_cast<int>(names));
    std::vector<pid_t> runs;
    for (const std::vector<std::string> &first : {std::vector<std::string>{"crc", "--brief"},
                                                  std::vector<std::string>{"crc"},
                                                  std::vector<std::string>{"crc", "-c", expand("@/many.list")}}) {
        std::vector<std::string> args = {VEKIMAGER_TOOL_PATH};
        if (std::string(VEKIMAGER_TOOL_EMULATOR) != "")
            args.insert(args.begin(), VEKIMAGER_TOOL_EMULATOR);
        args.insert(args.end(), first.begin(), first.end());
        if (first.size() < 3)
            args.insert(args.end(), files.begin(), files.end());
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        for (int twice = 0; twice < 2; ++twice) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[0]);
                ::execvp(argv[0], argv.data());
                std::_Exit(127);
            }
            runs.push_back(pid);
        }
    }
    ::close(ends[1]);
    // Nothing is read before every run has filled the pipe and waits on it.
    const auto every_run_waits = [&] { return std::all_of(runs.begin(), runs.end(), waits_to_write_a_pipe); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!every_run_waits() && std::chrono::steady_clock::now() < deadline)
        ::usleep(1000);
    EXPECT_TRUE(every_run_waits()) << "not every run waits to write the full pipe";
    std::FILE *in = ::fdopen(ends[0], "r");
    const std::string out = read_all(in);
    std::fclose(in);
    for (const pid_t pid : runs) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::map<std::string, int> seen;
    size_t at = 0;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        ++seen[out.substr(at, end - at)];
    EXPECT_EQ(at, out.size());
    // Each run's lines for each file: "2200  FILE" from the two crc runs
    // with and without --brief, "FILE: OK" from check mode; the library's
    // "crc is 120" and the empty line before it from crc without --brief.
    EXPECT_EQ(seen.size(), 2 * files.size() + 2);
    for (const std::string &file : files) {
        EXPECT_EQ(seen["2200  " + file], 4) << file;
        EXPECT_EQ(seen[file + ": OK"], 2) << file;
    }
    EXPECT_EQ(seen["crc is 8704"], 2 * static_cast<int>(files.size()));
    EXPECT_EQ(seen[""], 2 * static_cast<int>(files.size()));
}

// Text that cannot be written fails, whatever wrote it: help, version, the
// tool's own lines or the library's.
TEST(ToolWriteError, FullDiskAndClosedStdoutFail) {
    const std::vector<std::vector<std::string>> commands = {
        {"--help"}, {"crc", "--help"}, {"--version"}, {"hash", "1"}, {"size", "cpp"},
        {"crc", "--brief", "-"}, {"crc", "-"}, {"time"}, {"time", "--brief"}, {"crc", "-c", "-"}};
    for (const UnwritableStdout &to : kUnwritableStdouts) {
        for (const std::vector<std::string> &args : commands) {
            ToolIo io;
            io.input = "bb3d  " + expand("@/check.bin") + "\n";
            to.apply(io);
            const ToolRun run = run_tool(args, io);
            EXPECT_EQ(run.err, "vekimager-util: write error: " + std::string(to.reason) + "\n")
                << args[0] << " closed=" << to.closed;
            EXPECT_EQ(run.status, 1) << args[0] << " closed=" << to.closed;
        }
    }
}

// The first write error ends the run: nothing more is read, nothing more is
// said of later items. Standard input is a regular file here, so its offset
// shows how far the tool read: not past the buffer that held the first line.
TEST(ToolWriteError, EndsTheRunAtOnce) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"crc", "-c"}, "0000  /dev/null\n"},
        {{"--brief", "size", "-"}, "cpp\n"},
        {{"hash", "-"}, "1\n"},
        {{"crc", "--brief", "/dev/null", "@/missing.bin", "-"}, "x"}};
    for (const UnwritableStdout &to : kUnwritableStdouts) {
        for (const auto &[args, line] : cases) {
            ToolIo io;
            for (int i = 0; i < 100000; ++i)
                io.input += line;
            to.apply(io);
            const ToolRun run = run_tool(expand(args), io);
            EXPECT_EQ(run.err, "vekimager-util: write error: " + std::string(to.reason) + "\n")
                << args[1] << " closed=" << to.closed;
            EXPECT_EQ(run.status, 1) << args[1] << " closed=" << to.closed;
            EXPECT_LE(run.stdin_offset, 65536) << args[1] << " closed=" << to.closed;
        }
    }
}

// With nothing to write, a full disk or a closed standard output is no
// error, as in sha1sum: --status, --quiet with every file matching, no items.
TEST(ToolWriteError, NothingToWriteIsNoError) {
    const std::vector<std::vector<std::string>> commands = {
        {"crc", "-c", "--status", "-"}, {"crc", "-c", "--quiet", "-"}, {"--brief", "size", "-"}, {"hash", "-"}};
    for (const UnwritableStdout &to : kUnwritableStdouts) {
        for (const std::vector<std::string> &args : commands) {
            ToolIo io;
            io.input = args[0] == "crc" ? "bb3d  " + expand("@/check.bin") + "\n" : "";
            to.apply(io);
            const ToolRun run = run_tool(args, io);
            EXPECT_EQ(run.err, "") << args[1] << " closed=" << to.closed;
            EXPECT_EQ(run.status, 0) << args[1] << " closed=" << to.closed;
        }
    }
}

// A usage message that cannot be written has nowhere to go; the status says so.
TEST(ToolWriteError, UsageOnAFullDiskIsStatus1) {
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{{}, {"size", "-x"}}) {
        ToolIo io;
        io.stderr_path = "/dev/full";
        const ToolRun run = run_tool(args, io);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 1);
    }
}

}  // namespace
