// The command-line tool as a user sees it: its standard output, standard
// error and exit status for each subcommand and each kind of bad input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

const std::string kUsage =
    "usage: vekimager-util size NAME...\n"
    "       vekimager-util crc [FILE...]\n"
    "       vekimager-util time\n"
    "       vekimager-util hash NUMBER...\n"
    "       vekimager-util [--help | --version]\n";

// Files the crc cases read; "@/" in a case stands for this folder.
class ToolFiles : public ::testing::Environment {
public:
    static std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/vekimager-tool-test.XXXXXX";
        dir = ::mkdtemp(tmpl);
        std::ofstream(dir + "/check.bin") << "123456789";
        std::ofstream(dir + "/empty.bin");
        ::mkdir((dir + "/folder").c_str(), 0755);
        // Sparse: one byte more than a CRC can cover, costing no disk.
        // A failed set-up must not pass as skipped tests: stop the run.
        const int fd = ::open((dir + "/huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0 || ::ftruncate(fd, 2147483648LL) != 0) {
            std::perror("huge.bin");
            std::abort();
        }
        ::close(fd);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
};
std::string ToolFiles::dir;
const auto *const kFiles = ::testing::AddGlobalTestEnvironment(new ToolFiles);

std::string expand(std::string text) {
    for (size_t at; (at = text.find("@/")) != std::string::npos;)
        text.replace(at, 2, ToolFiles::dir + "/");
    return text;
}

struct ToolCase {
    const char *label;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const ToolCase &c, std::ostream *os) { *os << c.label; }

class ToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolTest, OutputErrorsAndStatus) {
    const ToolCase &c = GetParam();
    std::vector<std::string> args;
    for (const std::string &a : c.args)
        args.push_back(expand(a));
    const ToolRun run = run_tool(args, c.input);
    EXPECT_EQ(run.out, expand(c.out));
    EXPECT_EQ(run.err, expand(c.err));
    EXPECT_EQ(run.status, c.status);
}

const std::string kCheckLine = "\ncrc is 47933\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolTest,
    ::testing::Values(
        ToolCase{"size_each_name", {"size", "cpp", "zsl_cpp", ""}, "",
                 "getsize is chromatix_cpp_type\ngetsize size 44344 \n"
                 "getsize is chromatix_3a_parms_type\ngetsize size 96136 \n"
                 "getsize is chromatix_parms_type\ngetsize size 70460 \n",
                 "", 0},
        ToolCase{"crc_stdin_by_default", {"crc"}, "123456789", kCheckLine + "bb3d  -\n", "", 0},
        ToolCase{"crc_dash_is_stdin", {"crc", "-"}, "123456789", kCheckLine + "bb3d  -\n", "", 0},
        ToolCase{"crc_files", {"crc", "@/check.bin", "@/empty.bin"}, "",
                 kCheckLine + "bb3d  @/check.bin\n\ncrc is 0\n0000  @/empty.bin\n", "", 0},
        ToolCase{"crc_missing_file_others_go_on", {"crc", "@/none.bin", "@/check.bin"}, "",
                 kCheckLine + "bb3d  @/check.bin\n",
                 "vekimager-util: @/none.bin: No such file or directory\n", 1},
        ToolCase{"crc_directory", {"crc", "@/folder"}, "", "", "vekimager-util: @/folder: Is a directory\n", 1},
        ToolCase{"crc_too_large", {"crc", "@/huge.bin", "-"}, "", "\ncrc is 0\n0000  -\n",
                 "vekimager-util: @/huge.bin: larger than 2147483647 bytes, the most one CRC can cover\n", 1},
        ToolCase{"hash_range_ends", {"hash", "0", "-1", "2147483647", "-2147483648", "007"}, "",
                 "5ea0023ba580604fc5319700c8fb3c16fb0e5bed  0\n"
                 "a363d1163c3ad0e04e28c8ac8ba236a0dd0b3491  -1\n"
                 "f35eada3d901e20c02dd96282e82383a8886adc7  2147483647\n"
                 "980e83c9f5bcdb6c3354962cdbdd19c4fa044203  -2147483648\n"
                 "31186c94d05a6883e2cd198e6526d66a7a8f8840  7\n",
                 "", 0},
        ToolCase{"hash_bad_numbers_others_go_on",
                 {"hash", "12abc", "", "2147483648", "-2147483649", "0x10", " ", "+5", "1 ", "-", "0"}, "",
                 "5ea0023ba580604fc5319700c8fb3c16fb0e5bed  0\n",
                 "vekimager-util: \"12abc\": not a decimal number\n"
                 "vekimager-util: \"\": not a decimal number\n"
                 "vekimager-util: \"2147483648\": out of the 32-bit range -2147483648 to 2147483647\n"
                 "vekimager-util: \"-2147483649\": out of the 32-bit range -2147483648 to 2147483647\n"
                 "vekimager-util: \"0x10\": not a decimal number\n"
                 "vekimager-util: \" \": not a decimal number\n"
                 "vekimager-util: \"+5\": not a decimal number\n"
                 "vekimager-util: \"1 \": not a decimal number\n"
                 "vekimager-util: \"-\": not a decimal number\n",
                 1},
        ToolCase{"usage_no_subcommand", {}, "", "", "vekimager-util: A subcommand is required\n" + kUsage, 2},
        ToolCase{"usage_unknown_subcommand", {"checksum", "x"}, "", "",
                 "vekimager-util: unknown subcommand \"checksum\"\n" + kUsage, 2},
        ToolCase{"usage_bad_option", {"--frobnicate"}, "", "",
                 "vekimager-util: The following argument was not expected: --frobnicate\n" + kUsage, 2},
        ToolCase{"usage_size_without_names", {"size"}, "", "", "vekimager-util: NAME is required\n" + kUsage, 2},
        ToolCase{"usage_time_takes_nothing", {"time", "now"}, "", "",
                 "vekimager-util: The following argument was not expected: now\n" + kUsage, 2},
        ToolCase{"version", {"--version"}, "", "vekimager-util " VEKIMAGER_VERSION "\n", "", 0}),
    [](const ::testing::TestParamInfo<ToolCase> &info) { return std::string(info.param.label); });

TEST(Tool, TimePrintsTheLibraryLine) {
    const ToolRun run = run_tool({"time"});
    EXPECT_TRUE(std::regex_match(run.out, std::regex("gettimeofday return tv_sec [0-9]+ tv\\.tv_usec [0-9]+\n")))
        << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Tool, HelpGoesToStdoutForTheToolAndEachSubcommand) {
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"--help"}, {"size", "--help"}, {"crc", "--help"}, {"time", "--help"}, {"hash", "--help"}}) {
        const ToolRun run = run_tool(args);
        const std::string shown = args.size() == 1 ? "Usage: vekimager-util [OPTIONS] [SUBCOMMAND]"
                                                   : "Usage: vekimager-util " + args[0];
        EXPECT_NE(run.out.find(shown), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

TEST(Tool, WriteErrorIsAFailure) {
    ToolIo io;
    io.stdout_path = "/dev/full";
    const ToolRun run = run_tool({"hash", "1"}, io);
    EXPECT_EQ(run.err, "vekimager-util: standard output: No space left on device\n");
    EXPECT_EQ(run.status, 1);
}

}  // namespace
