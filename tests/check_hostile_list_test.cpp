// crc --check on lists no tool wrote: random bytes, a 100 MiB line, names
// that no file can have. Every bad line is counted and reported as sha1sum
// reports it, the good lines around it are still checked, and the tool ends
// with the right status instead of crashing.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "run_tool.h"
#include "tool_files.h"

namespace {

using namespace std::string_literals;

// The two lines that pass, and what the tool prints for them.
std::string good_first() { return expand("bb3d  @/check.bin\n"); }
std::string good_last() { return expand("0000 *@/empty.bin\n"); }
std::string good_out() { return expand("@/check.bin: OK\n@/empty.bin: OK\n"); }

std::string write_list(const std::string &name, const std::string &bytes) {
    ToolFiles::write(name, bytes);
    return ToolFiles::dir + "/" + name;
}

std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(n, '\0');
    for (char &c : bytes)
        c = static_cast<char>(byte(gen));
    return bytes;
}

// The lines of TEXT, split at each line feed (a last one without a line feed
// included).
std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool skipped(const std::string &line) { return line.empty() || line[0] == '#'; }

// A line that starts like a list entry, with or without its backslash.
bool entry_like(const std::string &line) {
    const size_t at = !line.empty() && line[0] == '\\' ? 1 : 0;
    if (line.size() < at + 6)
        return false;
    for (size_t i = at; i < at + 4; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(line[i])))
            return false;
    return line[at + 4] == ' ';
}

TEST(CheckHostileList, RandomBytesBetweenGoodLinesAreEachImproperlyFormatted) {
    // 1 MiB of random bytes, a little over 4000 lines of them, none of which
    // can look like an entry.
    std::string noise = random_bytes(1 << 20, 11);
    if (noise.back() != '\n')
        noise += '\n';
    const std::vector<std::string> noise_lines = lines_of(noise);
    const std::string list = write_list("random.list", good_first() + noise + good_last());

    std::string warnings;
    size_t bad = 0;
    for (size_t i = 0; i < noise_lines.size(); ++i) {
        ASSERT_FALSE(entry_like(noise_lines[i])) << "line " << i + 2;
        if (skipped(noise_lines[i]))
            continue;
        ++bad;
        warnings += "vekimager-util: " + list + ": " + std::to_string(i + 2) +
                    ": improperly formatted CRC checksum line\n";
    }
    ASSERT_GT(bad, 4000u);

    const ToolRun run = run_tool({"crc", "-c", "-w", list});
    EXPECT_EQ(run.out, good_out());
    EXPECT_EQ(run.err, warnings + "vekimager-util: WARNING: " + std::to_string(bad) +
                           " lines are improperly formatted\n");
    EXPECT_EQ(run.status, 0);

    const ToolRun strict = run_tool({"crc", "-c", "--strict", list});
    EXPECT_EQ(strict.out, good_out());
    EXPECT_EQ(strict.err, "vekimager-util: WARNING: " + std::to_string(bad) + " lines are improperly formatted\n");
    EXPECT_EQ(strict.status, 1);
}

TEST(CheckHostileList, RandomBytesAloneHaveNoProperLine) {
    const std::string list = write_list("noise.list", random_bytes(1 << 20, 12));
    for (const bool on_stdin : {false, true}) {
        ToolIo io;
        io.stdin_path = on_stdin ? list.c_str() : nullptr;
        const ToolRun run = run_tool({"crc", "-c", on_stdin ? "-" : list}, io);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vekimager-util: " + (on_stdin ? "'standard input'"s : list) +
                               ": no properly formatted checksum lines found\n");
        EXPECT_EQ(run.status, 1);
    }
}

TEST(CheckHostileList, A100MiBLineIsOneImproperlyFormattedLine) {
    // One blank short of an entry, so the whole line has to be looked at.
    const std::string huge = "bb3d " + std::string(100 << 20, 'x') + "\n";
    const std::string list = write_list("huge.list", good_first() + huge + good_last());

    const ToolRun run = run_tool({"crc", "-c", "--warn", list});
    EXPECT_EQ(run.out, good_out());
    EXPECT_EQ(run.err, "vekimager-util: " + list + ": 2: improperly formatted CRC checksum line\n"
                       "vekimager-util: WARNING: 1 line is improperly formatted\n");
    EXPECT_EQ(run.status, 0);

    const ToolRun strict = run_tool({"crc", "-c", "--strict", "--quiet", list});
    EXPECT_EQ(strict.out, "");
    EXPECT_EQ(strict.err, "vekimager-util: WARNING: 1 line is improperly formatted\n");
    EXPECT_EQ(strict.status, 1);
}

// Lines whose name no file can have, beside a file that their first part
// does name: they must not be checked as that file.
TEST(CheckHostileList, NamesNoFileCanHaveAreImproperlyFormatted) {
    const std::string empty = expand("@/empty.bin");
    for (const std::string &line : {"0000  " + empty + "\0tail"s, "\\0000  " + empty + "\rtail",
                                    "\\0000  " + empty + "\\\\\0"s}) {
        const std::string list = write_list("odd.list", good_first() + line + "\n" + good_last());
        const ToolRun run = run_tool({"crc", "-c", list});
        EXPECT_EQ(run.out, good_out()) << line;
        EXPECT_EQ(run.err, "vekimager-util: WARNING: 1 line is improperly formatted\n") << line;
        EXPECT_EQ(run.status, 0) << line;
    }
}

}  // namespace
