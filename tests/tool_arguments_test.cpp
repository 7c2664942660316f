// How the tool reads its command line, as GNU tools read theirs with
// getopt_long: abbreviated long options, items among options in their
// order, POSIXLY_CORRECT, and what help stops reading. Byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"
#include "tool_files.h"
#include "tool_usage.h"

namespace {

using namespace std::string_literals;

const std::string kHash5 = "b335bf120dc047b3921785e22e63397a8b79b1c0";
const std::string kHashMinus1 = "a363d1163c3ad0e04e28c8ac8ba236a0dd0b3491";
const std::string kHash7 = "31186c94d05a6883e2cd198e6526d66a7a8f8840";

class ToolArguments : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolArguments, OutputErrorsAndStatus) {
    expect_case(GetParam());
}

// A long option may be shortened to any prefix that names no other option
// of the same place; a prefix of two is a usage error that names both.
INSTANTIATE_TEST_SUITE_P(
    Abbreviated, ToolArguments,
    ::testing::Values(
        ToolCase{"check_and_ignore_missing", {"crc", "--chec", "--ign"}, "bb3d  @/check.bin\n0000  @/none.bin\n",
                 "@/check.bin: OK\n", "", 0},
        ToolCase{"brief_both_sides", {"--b", "size", "--bri", "cpp"}, "", "44344  chromatix_cpp_type  cpp\n", "", 0},
        ToolCase{"status_after_quiet_wins", {"crc", "-c", "--qu", "--stat"}, "0000  @/check.bin\n", "", "", 1},
        ToolCase{"version", {"--vers"}, "", kVersionText, "", 0},
        ToolCase{"value_names_the_whole_option", {"size", "--br=0", "cpp"}, "", "",
                 "vekimager-util: size: option \"--brief\" takes no value\n" + kSizeTry, 2},
        ToolCase{"ambiguous", {"crc", "-c", "--st", "-"}, "", "",
                 "vekimager-util: crc: option \"--st\" is ambiguous (--status, --strict)\n" + kCrcTry, 2},
        ToolCase{"ambiguous_with_a_value", {"crc", "--s=1"}, "", "",
                 "vekimager-util: crc: option \"--s=1\" is ambiguous (--status, --strict)\n" + kCrcTry, 2},
        ToolCase{"check_only_option_named_in_full", {"crc", "--qui"}, "", "",
                 "vekimager-util: crc: the --quiet option is meaningful only with --check\n" + kCrcTry, 2},
        ToolCase{"another_subcommands_option", {"size", "--che", "cpp"}, "", "",
                 "vekimager-util: size: unknown option \"--che\"\n" + kSizeTry, 2},
        ToolCase{"no_name_at_all", {"crc", "--=x"}, "", "", "vekimager-util: crc: unknown option \"--=x\"\n" + kCrcTry,
                 2},
        ToolCase{"longer_than_the_name", {"size", "--briefs", "cpp"}, "", "",
                 "vekimager-util: size: unknown option \"--briefs\"\n" + kSizeTry, 2},
        // crc's --binary, --text, --tag and --zero beside --brief and --check.
        ToolCase{"tag_and_zero", {"crc", "--ta", "--z", "@/x.bin"}, "", "CRC16 (@/x.bin) = 2200\0"s,
                 "", 0},
        ToolCase{"binary_and_brief", {"crc", "--bi", "--br", "@/x.bin"}, "", "2200 *@/x.bin\n", "", 0},
        ToolCase{"tag_or_text", {"crc", "--t", "@/x.bin"}, "", "",
                 "vekimager-util: crc: option \"--t\" is ambiguous (--text, --tag)\n" + kCrcTry, 2},
        ToolCase{"binary_or_brief", {"crc", "--b", "@/x.bin"}, "", "",
                 "vekimager-util: crc: option \"--b\" is ambiguous (--binary, --brief)\n" + kCrcTry, 2}),
    case_name);

// Items and options mixed after the subcommand keep the items' order; the
// tool's options before it are read by a loop of their own, which must not
// leave the subcommand's loop stopping at its first item (glibc starts
// getopt afresh only from optind 0: from 1 the tool's "+" would stay, and
// "crc a --brief b" would take --brief for a file).
INSTANTIATE_TEST_SUITE_P(
    InOrder, ToolArguments,
    ::testing::Values(
        ToolCase{"option_between_files", {"crc", "@/check.bin", "--brief", "@/empty.bin"}, "",
                 "bb3d  @/check.bin\n0000  @/empty.bin\n", "", 0},
        ToolCase{"negative_number_keeps_its_place", {"hash", "5", "-1", "7"}, "",
                 kHash5 + "  5\n" + kHashMinus1 + "  -1\n" + kHash7 + "  7\n", "", 0},
        ToolCase{"negative_numbers_among_options", {"hash", "-1", "--brief", "-7x", "5"}, "",
                 kHashMinus1 + "  -1\n" + kHash5 + "  5\n", "vekimager-util: \"-7x\": not a decimal number\n", 1},
        ToolCase{"help_in_a_group_after_a_number", {"hash", "-1h"}, "", "",
                 "vekimager-util: \"-1h\": not a decimal number\n", 1},
        ToolCase{"first_and_last_digit_start_a_number", {"hash", "-0x", "-9x"}, "", "",
                 "vekimager-util: \"-0x\": not a decimal number\nvekimager-util: \"-9x\": not a decimal number\n", 1},
        // -DIGITS is a number for hash only: elsewhere a digit is an option letter.
        ToolCase{"digit_in_crc", {"crc", "-1"}, "", "", "vekimager-util: crc: unknown option \"-1\"\n" + kCrcTry, 2},
        ToolCase{"digit_in_time", {"time", "-5"}, "", "", "vekimager-util: time: unknown option \"-5\"\n" + kTimeTry,
                 2},
        ToolCase{"digit_before_hash", {"-1", "hash", "5"}, "", "", "vekimager-util: unknown option \"-1\"\n" + kTry,
                 2},
        // "=" takes a value from the letter before it; with none it is a letter.
        ToolCase{"equals_sign_as_the_first_letter", {"size", "-=", "cpp"}, "", "",
                 "vekimager-util: size: unknown option \"-=\"\n" + kSizeTry, 2}),
    case_name);

// --help and --version end the reading once their own loop is read without
// a problem: what follows is not looked at, as in GNU tools.
INSTANTIATE_TEST_SUITE_P(
    Ending, ToolArguments,
    ::testing::Values(
        ToolCase{"subcommand_help_with_no_name", {"size", "-h"}, "", kSizeHelp, "", 0},
        ToolCase{"subcommand_help_after_an_item", {"size", "cpp", "--he"}, "", kSizeHelp, "", 0},
        ToolCase{"version_first", {"--version", "--help"}, "", kVersionText, "", 0},
        ToolCase{"version_then_anything", {"--version", "size", "-x"}, "",
                 kVersionText, "", 0},
        ToolCase{"help_is_not_an_item_after_double_dash", {"size", "--", "--help"}, "",
                 "getsize is chromatix_parms_type\ngetsize size 70460 \n", "", 0}),
    case_name);

// POSIXLY_CORRECT (every other test clears it): the first item ends the
// options, as in every GNU tool.
TEST(ToolArguments, PosixlyCorrectEndsOptionsAtTheFirstItem) {
    const std::vector<ToolCase> cases = {
        {"later_brief_is_a_name", {"size", "--brief", "a", "--brief"}, "",
         "70460  chromatix_parms_type  a\n70460  chromatix_parms_type  --brief\n", "", 0},
        {"negative_number_is_the_first_item", {"hash", "--brief", "-1", "--brief"}, "", kHashMinus1 + "  -1\n",
         "vekimager-util: \"--brief\": not a decimal number\n", 1},
        {"double_dash_after_an_item_is_an_item", {"--brief", "size", "a", "--", "b"}, "",
         "70460  chromatix_parms_type  a\n70460  chromatix_parms_type  --\n70460  chromatix_parms_type  b\n", "", 0},
        {"options_before_the_first_item", {"crc", "--brief", "--", "@/check.bin"}, "", "bb3d  @/check.bin\n", "", 0},
    };
    for (const ToolCase &c : cases)
        expect_case(c, {"POSIXLY_CORRECT=1"});
}

// Fresh heap memory filled with a byte other than 0 (glibc's
// MALLOC_PERTURB_): the command line reads the same, so none of it rests on
// memory that only happens to start zeroed, such as the row of zeros that
// ends getopt_long's table of long options.
TEST(ToolArguments, SameWithFreshMemoryFilled) {
    const std::vector<ToolCase> cases = {
        {"crc_check_abbreviated", {"crc", "--chec", "--ign"}, "bb3d  @/check.bin\n0000  @/none.bin\n",
         "@/check.bin: OK\n", "", 0},
        {"crc_ambiguous", {"crc", "-c", "--st", "-"}, "", "",
         "vekimager-util: crc: option \"--st\" is ambiguous (--status, --strict)\n" + kCrcTry, 2},
        {"crc_tag", {"crc", "--tag", "--", "@/check.bin"}, "", "CRC16 (@/check.bin) = bb3d\n", "", 0},
        {"size", {"--b", "size", "--bri", "cpp"}, "", "44344  chromatix_cpp_type  cpp\n", "", 0},
        {"hash", {"hash", "--brief", "-1", "7"}, "", kHashMinus1 + "  -1\n" + kHash7 + "  7\n", "", 0},
        {"time_help", {"time", "--he"}, "", kTimeHelp, "", 0},
        {"version", {"--vers"}, "", kVersionText, "", 0},
    };
    for (const ToolCase &c : cases)
        expect_case(c, {"MALLOC_PERTURB_=165"});
}

// sha1sum, the peer whose options check mode takes: the same words, with and
// without POSIXLY_CORRECT, make the same lists of the same items in the same
// order (each a missing file, named on stderr) and the same exit status.
TEST(ToolArguments, ItemsAndAbbreviationsAsSha1sumReadsThem) {
    const std::vector<std::vector<std::string>> words = {
        {"-c", "@/none1", "--quiet", "@/none2"},
        {"-c", "--qui", "@/none1", "--", "-w"},
        {"-c", "--stat", "--ign", "@/none1"},
        {"-c", "@/none1", "--warn", "--", "--strict"},
        {"--check", "--", "-c", "@/none1"},
    };
    for (const bool posix : {false, true}) {
        for (const std::vector<std::string> &args : words) {
            ToolIo io;
            if (posix)
                io.env = {"POSIXLY_CORRECT=1"};
            std::vector<std::string> tool_args = {"crc"};
            tool_args.insert(tool_args.end(), args.begin(), args.end());
            const ToolRun tool = run_tool(expand(tool_args), io);

            std::string command = "cd / && " + std::string(posix ? "POSIXLY_CORRECT=1 " : "unset POSIXLY_CORRECT; ") +
                                  "exec sha1sum";
            for (const std::string &a : expand(args))
                command += " '" + a + "'";
            command += " 2>&1 </dev/null";
            std::FILE *peer = ::popen(command.c_str(), "r");
            ASSERT_NE(peer, nullptr);
            std::string peer_err = read_all(peer);
            const int peer_status = ::pclose(peer);
            for (size_t at = 0; (at = peer_err.find("sha1sum: ", at)) != std::string::npos;)
                peer_err.replace(at, 9, "vekimager-util: ");
            EXPECT_EQ(tool.err, peer_err) << args[1] << " posix=" << posix;
            EXPECT_EQ(tool.status, WEXITSTATUS(peer_status)) << args[1] << " posix=" << posix;
        }
    }
}

}  // namespace
