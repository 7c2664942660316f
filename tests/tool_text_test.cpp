// The tool's text handling on its own: name escaping, the lines crc writes,
// CRC-list lines and the strict number parser, each as a table of cases.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "check_line.h"
#include "crc_line.h"
#include "escape_name.h"
#include "parse_number.h"

namespace {

using namespace std::string_literals;

// Stable, readable case names and printouts: the text itself, its bytes
// outside [A-Za-z0-9] as _ (test names) or as C escapes (printouts).
std::string case_name(size_t index, const std::string &text) {
    // The index goes first because gtest needs distinct case names: two texts may differ only in
    // bytes that turn into _, and the line "bb3d  f" stands in the check table twice with
    // different forms. The name "cr\r" at index 5 becomes 5_cr_, and an empty name at index 0
    // becomes 0_.
    std::string name = std::to_string(index) + "_";
    // Only the first 40 bytes go into the name, while a shorter text is taken whole. The cast
    // matters because std::isalnum is undefined for a negative char, which a byte above 0x7f is
    // where char is signed.
    for (const char c : text.substr(0, 40))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

void print_text(const std::string &text, std::ostream *os) {
    *os << '"';
    // The loop goes by the string's length, so a NUL in the text is printed as \x00 and doesn't
    // end the printout.
    for (const char c : text) {
        // Taken as unsigned so that the two shifts below index the digit string from 0 to 15; a
        // negative char would index before its start. A line feed, 0x0a, gives digits 0 and a, so
        // it prints as \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
            *os << '\\' << c;
        else if (byte < 0x20 || byte >= 0x7f)
            *os << "\\x" << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 15];
        else
            *os << c;
    }
    *os << '"';
}

// Works for a case type whose text field tells its cases apart. The crc_line suite names its cases
// by the whole line instead, since many of them share the name "f".
template <typename Case>
std::string param_name(const ::testing::TestParamInfo<Case> &info) {
    return case_name(info.index, info.param.text);
}

// Where needs is false, the table expects escaped to equal text byte for byte.
struct EscapeCase {
    std::string text;  // the name
    bool needs;
    std::string escaped;
};
// gtest finds PrintTo by the namespace of its argument, so it must stay in the same one as the
// case type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const EscapeCase &c, std::ostream *os) { print_text(c.text, os); }

class EscapeNameTest : public ::testing::TestWithParam<EscapeCase> {};

// Three checks on one row: whether the name needs escaping, what escaping writes, and that
// unescaping gives the name back. The last also runs for names that need no escape, so
// unescape_name must leave those as they are.
TEST_P(EscapeNameTest, EscapesAndRoundTrips) {
    const EscapeCase &c = GetParam();
    EXPECT_EQ(name_needs_escape(c.text), c.needs);
    EXPECT_EQ(escape_name(c.text), c.escaped);
    EXPECT_EQ(unescape_name(c.escaped), std::optional<std::string>(c.text));
}

// A line feed, a carriage return and a backslash each become two bytes, so "\n\r\\" grows from
// three bytes to six. The name made of a backslash and the letter n must become two backslashes
// and n, or it would read back as a line feed. The s suffix keeps the bytes after a NUL, where a
// plain literal turned into a string would stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeNameTest,
    ::testing::Values(EscapeCase{"", false, ""}, EscapeCase{"plain.bin", false, "plain.bin"},
                      EscapeCase{"tab\there *star", false, "tab\there *star"},
                      EscapeCase{"a\\b", true, "a\\\\b"}, EscapeCase{"line\nfeed", true, "line\\nfeed"},
                      EscapeCase{"cr\r", true, "cr\\r"}, EscapeCase{"\n\r\\", true, "\\n\\r\\\\"},
                      EscapeCase{"nul\0byte"s, false, "nul\0byte"s},
                      EscapeCase{"\\n", true, "\\\\n"},
                      // The bytes beside the three escaped ones stay as they are.
                      EscapeCase{"\t\v\f\x0e[]", false, "\t\v\f\x0e[]"}),
    param_name<EscapeCase>);

// The refused texts are a backslash with nothing after it, a backslash before a letter other than
// n or r, and a raw line feed or carriage return, which escaping would have replaced. In the one
// with three backslashes after "ok", the first two pair up and the third is left alone at the end.
TEST(UnescapeName, RejectsWhatEscapingNeverWrites) {
    for (const char *bad : {"\\", "a\\", "\\t", "\\x41", "ok\\\\\\", "raw\nfeed", "raw\rreturn"})
        EXPECT_EQ(unescape_name(bad), std::nullopt) << bad;
    // A backslash that ends the text, whatever byte comes after it in memory.
    for (const char *after : {"a\\n", "a\\r", "a\\\\"})
        EXPECT_EQ(unescape_name(std::string_view(after, 2)), std::nullopt) << after;
}

// One line and the state around it. A row that leaves out before and after expects a form that is
// unknown and stays so.
struct LineCase {
    std::string text;             // the line
    std::optional<uint16_t> crc;  // nothing: improperly formatted
    // The name after unescaping. It isn't compared for a refused line, so those rows leave it
    // empty.
    std::string name;
    UntaggedForm before = UntaggedForm::unknown;  // the run's form before the line
    UntaggedForm after = UntaggedForm::unknown;   // and after it
};
void PrintTo(const LineCase &c, std::ostream *os) { print_text(c.text, os); }

class CheckLineTest : public ::testing::TestWithParam<LineCase> {};

// parse_check_line both reads and updates the form through its second argument, so each case gives
// it a fresh copy of before.
TEST_P(CheckLineTest, ParsesOrRejects) {
    const LineCase &c = GetParam();
    UntaggedForm form = c.before;
    const std::optional<CheckLine> got = parse_check_line(c.text, form);
    // Checked ahead of the result because a refused line can still settle the form: "\\bb3d
    // bad\\t" has a bad escape in its name, yet its two blanks leave the form at two_blanks.
    EXPECT_EQ(form, c.after);
    // ASSERT ends the case on a mismatch, so the lines below never read an empty optional. Past
    // it, either both hold a value or neither does.
    ASSERT_EQ(got.has_value(), c.crc.has_value());
    if (!got)
        return;
    EXPECT_EQ(got->crc, *c.crc);
    EXPECT_EQ(got->name, c.name);
}

// The form decides where the name starts. From kNone, "bb3d  f" gives the name "f" and sets kTwo.
// From kOne the same line gives " f", because just one blank is the separator and the second
// belongs to the name. From kTwo, "bb3d f" is refused, since its second separator byte is missing.
// Tagged lines are read alike under all three and change none of them.
constexpr UntaggedForm kNone = UntaggedForm::unknown, kTwo = UntaggedForm::two_blanks, kOne = UntaggedForm::one_blank;
// An empty optional, used as the expected CRC of a line that must be refused.
const std::optional<uint16_t> kBad;

// Each as sha1sum -c reads the same line with a SHA-1 digest.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckLineTest,
    ::testing::Values(
        LineCase{"bb3d  file", 0xbb3d, "file", kNone, kTwo},
        LineCase{"BB3D  file", 0xbb3d, "file", kNone, kTwo},
        LineCase{"0000 *bin", 0, "bin", kNone, kTwo},
        LineCase{"ffff  -", 0xffff, "-", kNone, kTwo},
        LineCase{"bb3d   lead blank", 0xbb3d, " lead blank", kNone, kTwo},
        LineCase{"bb3d  name\r", 0xbb3d, "name", kNone, kTwo},
        LineCase{"bb3d  name\r\r", 0xbb3d, "name\r", kNone, kTwo},
        LineCase{"bb3d  a\\b", 0xbb3d, "a\\b", kNone, kTwo},
        LineCase{"\\bb3d  a\\\\b\\nc\\rd", 0xbb3d, "a\\b\nc\rd", kNone, kTwo},
        LineCase{"\\bb3d *x", 0xbb3d, "x", kNone, kTwo},
        // Blanks and tabs ahead, a tab for the first blank.
        LineCase{"  \tbb3d  f", 0xbb3d, "f", kNone, kTwo},
        LineCase{" \\bb3d  f", 0xbb3d, "f", kNone, kTwo},
        LineCase{"bb3d\t*f", 0xbb3d, "f", kNone, kTwo},
        LineCase{"bb3d\t f", 0xbb3d, "f", kNone, kTwo},
        // One blank, or a tab and no second blank or star.
        LineCase{"bb3d f", 0xbb3d, "f", kNone, kOne},
        LineCase{"bb3d\tf", 0xbb3d, "f", kNone, kOne},
        LineCase{"bb3d \tf", 0xbb3d, "\tf", kNone, kOne},
        LineCase{"bb3d\t\tf", 0xbb3d, "\tf", kNone, kOne},
        LineCase{"bb3d *", 0xbb3d, "*", kNone, kOne},
        LineCase{"bb3d  ", 0xbb3d, " ", kNone, kOne},
        LineCase{"bb3d\t ", 0xbb3d, " ", kNone, kOne},
        // The run keeps to the first form it read.
        LineCase{"bb3d f", kBad, "", kTwo, kTwo},
        LineCase{"bb3d *", kBad, "", kTwo, kTwo},
        LineCase{"bb3d  f", 0xbb3d, " f", kOne, kOne},
        LineCase{"bb3d *f", 0xbb3d, "*f", kOne, kOne},
        LineCase{"bb3d\t*f", 0xbb3d, "*f", kOne, kOne},
        LineCase{"bb3d  f", 0xbb3d, "f", kTwo, kTwo},
        // The form is taken before the name is unescaped, as sha1sum does.
        LineCase{"\\bb3d f\\t", kBad, "", kNone, kOne},
        LineCase{"bb3d f\0tail"s, kBad, "", kNone, kOne},
        // The tagged form, which leaves the run's form as it is.
        LineCase{"CRC16 (f) = bb3d", 0xbb3d, "f", kNone, kNone},
        LineCase{"CRC16(f)= BB3D", 0xbb3d, "f", kOne, kOne},
        LineCase{"CRC16 (f)=bb3d", 0xbb3d, "f", kTwo, kTwo},
        LineCase{"\t CRC16 (f) \t=\t bb3d\r", 0xbb3d, "f", kNone, kNone},
        LineCase{"CRC16 ( f ) = bb3d", 0xbb3d, " f ", kNone, kNone},
        LineCase{"CRC16 () = bb3d", 0xbb3d, "", kNone, kNone},
        LineCase{"CRC16 (a) = b) = bb3d", 0xbb3d, "a) = b", kNone, kNone},
        LineCase{"CRC16 (a\\nb) = bb3d", 0xbb3d, "a\\nb", kNone, kNone},
        LineCase{"\\CRC16 (a\\nb\\\\) = bb3d", 0xbb3d, "a\nb\\", kNone, kNone},
        LineCase{"CRC16  (f) = bb3d", kBad, "", kNone, kNone},
        LineCase{"CRC16\t(f) = bb3d", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d ", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d\r\r", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d0", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = ", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f)x = bb3d", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) -bb3d", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) x bb3d", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f)", kBad, "", kNone, kNone},
        LineCase{"CRC16 (f", kBad, "", kNone, kNone},
        LineCase{"CRC16 f) = bb3d", kBad, "", kNone, kNone},
        LineCase{"\\CRC16 (a\\tb) = bb3d", kBad, "", kNone, kNone},
        LineCase{"SHA1 (f) = bb3d", kBad, "", kNone, kNone},
        LineCase{"\\ CRC16 (f) = bb3d", kBad, "", kNone, kNone},
        // Never a line.
        LineCase{"", kBad, "", kNone, kNone},
        LineCase{"bb3d ", kBad, "", kNone, kNone},
        LineCase{"bb3d\t", kBad, "", kNone, kNone},
        LineCase{"bb3d", kBad, "", kNone, kNone},
        LineCase{"bb3  file", kBad, "", kNone, kNone},
        LineCase{"bb3d5  file", kBad, "", kNone, kNone},
        LineCase{"+b3d  file", kBad, "", kNone, kNone},
        LineCase{"-b3d  file", kBad, "", kNone, kNone},
        LineCase{"0xbb  file", kBad, "", kNone, kNone},
        LineCase{"bb3g  file", kBad, "", kNone, kNone},
        LineCase{"\\ bb3d  f", kBad, "", kNone, kNone},
        LineCase{"bb3d-file", kBad, "", kNone, kNone},
        LineCase{"\\bb3d  bad\\t", kBad, "", kNone, kTwo},
        LineCase{"\\bb3d  end\\", kBad, "", kNone, kTwo},
        LineCase{"\\", kBad, "", kNone, kNone},
        LineCase{"bb3d  name\0tail"s, kBad, "", kNone, kTwo},
        LineCase{"\\bb3d  a\rb", kBad, "", kNone, kTwo},
        // A NUL right after the tagged digits ends the line, unless a ')'
        // after it takes the name past it.
        LineCase{"CRC16 (f) = bb3d\0"s, 0xbb3d, "f", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d\0tail (x = y"s, 0xbb3d, "f", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d\0 \0\0"s, 0xbb3d, "f", kOne, kOne},
        LineCase{"CRC16 (f) = bb3d\0\r"s, 0xbb3d, "f", kTwo, kTwo},
        LineCase{"CRC16(f)=BB3D\0"s, 0xbb3d, "f", kNone, kNone},
        LineCase{" \tCRC16 (f) \t=\t bb3d\0"s, 0xbb3d, "f", kNone, kNone},
        LineCase{"\\CRC16 (a\\nb) = bb3d\0\\t"s, 0xbb3d, "a\nb", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d\0)"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d\0) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"\\CRC16 (f) = bb3d\0) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d \0"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3d\r\0"s, kBad, "", kNone, kNone},
        LineCase{"\\CRC16 (f\\t) = bb3d\0"s, kBad, "", kNone, kNone},
        // A NUL anywhere else in the tagged form; in an unescaped name it is
        // refused where sha1sum opens the name's part before it.
        LineCase{"CR\0C16 (f) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16\0 (f) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 \0(f) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (\0f) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f\0g) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f\0) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (\0) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"\\CRC16 (f\0) = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f)\0 = bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) \0= bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) =\0 bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = \0bb3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb\0" "3d"s, kBad, "", kNone, kNone},
        LineCase{"CRC16 (f) = bb3\0"s, kBad, "", kNone, kNone},
        // A NUL in the untagged forms: ahead of the digits, in them, for a
        // blank, or in the name, refused as in the tagged form once the
        // form is taken.
        LineCase{"\0bb3d  f"s, kBad, "", kNone, kNone},
        LineCase{" \0\tbb3d  f"s, kBad, "", kNone, kNone},
        LineCase{"\0\\bb3d  f"s, kBad, "", kNone, kNone},
        LineCase{"\\\0bb3d  f"s, kBad, "", kNone, kNone},
        LineCase{"bb\0" "3d  f"s, kBad, "", kNone, kNone},
        LineCase{"bb3\0 f"s, kBad, "", kNone, kNone},
        LineCase{"bb3d\0 f"s, kBad, "", kNone, kNone},
        LineCase{"bb3d\0f"s, kBad, "", kTwo, kTwo},
        LineCase{"bb3d \0 f"s, kBad, "", kNone, kOne},
        LineCase{"bb3d \0f"s, kBad, "", kNone, kOne},
        LineCase{"bb3d \0"s, kBad, "", kNone, kOne},
        LineCase{"bb3d\t\0"s, kBad, "", kNone, kOne},
        LineCase{"bb3d  \0f"s, kBad, "", kNone, kTwo},
        LineCase{"bb3d  \0"s, kBad, "", kNone, kTwo},
        LineCase{"bb3d *\0f"s, kBad, "", kNone, kTwo},
        LineCase{"bb3d  \0f"s, kBad, "", kOne, kOne},
        LineCase{"bb3d  f\0"s, kBad, "", kNone, kTwo},
        LineCase{"bb3d *f\0"s, kBad, "", kNone, kTwo},
        LineCase{"bb3d f\0"s, kBad, "", kNone, kOne},
        LineCase{"bb3d\tf\0"s, kBad, "", kNone, kOne},
        LineCase{"bb3d  f\0\r"s, kBad, "", kNone, kTwo},
        LineCase{"bb3d  f\r\0"s, kBad, "", kNone, kTwo},
        LineCase{"bb3d f\0g"s, kBad, "", kOne, kOne},
        LineCase{"\\bb3d  f\0"s, kBad, "", kNone, kTwo},
        LineCase{"\\bb3d  \0f"s, kBad, "", kNone, kTwo},
        LineCase{"\\bb3d f\0"s, kBad, "", kNone, kOne},
        LineCase{"\\bb\0" "3d  f"s, kBad, "", kNone, kNone},
        LineCase{"\0"s, kBad, "", kNone, kNone},
        LineCase{"\0\r"s, kBad, "", kNone, kNone},
        LineCase{"\0#"s, kBad, "", kNone, kNone}),
    param_name<LineCase>);

// These are the lines to pass over without counting them as badly formed, so a wrong yes here
// would hide a line that should be read.
TEST(IgnoredLine, CommentsAndEmptyLines) {
    // One carriage return at the end is left out of account, so "\r" counts as empty. Once a line
    // starts with #, nothing after it matters, not even a NUL.
    for (const std::string &skipped : {""s, "\r"s, "#"s, "# bb3d  f"s, "#bb3d  f\r"s, "#\0"s, "#\0\r"s})
        EXPECT_TRUE(is_ignored_line(skipped)) << skipped;
    // The # must be the very first byte: a blank, a backslash or a NUL ahead of it makes the line
    // one to read. A line of one blank isn't empty, and "\r\r" still has one carriage return left
    // after the last is dropped. A NUL is a byte like others, so a line holding just that is not
    // empty either.
    for (const std::string &read : {" "s, "\t"s, "\r\r"s, " #"s, "\\#"s, "bb3d  #"s, "\0"s, "\0#"s, "\0\r"s})
        EXPECT_FALSE(is_ignored_line(read)) << read;
}

// The library's CRC line as printf's %d writes it, and nothing near it.
TEST(IgnoredLine, TheLibrarysCrcLine) {
    // The values run over the whole 16-bit range, from 0 to 65535, in the shortest decimal form.
    // 47933 is 0xbb3d, the CRC used in the other tables. One carriage return at the end is
    // allowed.
    for (const std::string &skipped : {"crc is 0"s, "crc is 9"s, "crc is 10"s, "crc is 47933"s, "crc is 65535"s,
                                       "crc is 47933\r"s})
        EXPECT_TRUE(is_ignored_line(skipped)) << skipped;
    // Each text is one step away from the accepted form: no number, a value past 65535, a sign, a
    // leading zero, hexadecimal, an extra blank, other letter case or something after the digits.
    // A NUL after the digits is refused here, though a tagged CRC line may end that way.
    for (const std::string &read :
         {"crc is "s, "crc is 65536"s, "crc is 99999999999"s, "crc is -1"s, "crc is +1"s, "crc is 00"s,
          "crc is 047933"s, "crc is 0x10"s, "crc is 47933 "s, "crc is  47933"s, " crc is 47933"s, "crc is 479a"s,
          "crc is 47933\0"s, "crc is 47933\r\r"s, "\\crc is 47933"s, "CRC is 47933"s, "crc  is 47933"s})
        EXPECT_FALSE(is_ignored_line(read)) << read;
}

// The inputs of one crc_line call, with the line it must give.
struct CrcLineCase {
    std::string text;  // the name
    uint16_t crc;
    CrcStyle style;
    // Either a line feed or a NUL. It also decides the escaping: with a NUL, the name is written
    // raw.
    char end;
    // The whole line, its closing byte included.
    std::string line;
};
// Prints the line and not the name, because several cases share the name "f" and differ in style
// or CRC.
void PrintTo(const CrcLineCase &c, std::ostream *os) { print_text(c.line, os); }

class CrcLineTest : public ::testing::TestWithParam<CrcLineCase> {};

// Each as sha1sum writes its line with the same options, and what a line
// feed ends reads back from a list as the same CRC and name. The buffer's
// earlier line, longer or shorter, leaves nothing behind.
TEST_P(CrcLineTest, WritesTheFormAndReadsBack) {
    const CrcLineCase &c = GetParam();
    // The three starting contents are empty, shorter than each expected line, and longer than each
    // of them. An append would fail on the second, and a write that kept the old length would fail
    // on the third.
    for (const std::string &before : {""s, "x"s, std::string(64, '\\')}) {
        std::string buffer = before;
        EXPECT_EQ(crc_line(c.crc, c.text, c.style, c.end, buffer), c.line) << before.size();
        // The caller's buffer must hold exactly the line, not just the returned text.
        EXPECT_EQ(buffer, c.line);
    }
    std::string buffer;
    // Copied into a string of its own, so that the view taken from it below doesn't depend on the
    // buffer.
    const std::string line(crc_line(c.crc, c.text, c.style, c.end, buffer));
    EXPECT_EQ(line, c.line);
    // A line that ends in a NUL carries its name raw. In "bb3d  a\\b\nc\r" a list reader would end
    // the line at the line feed inside the name, so there is nothing to read back.
    if (c.end == '\0')
        return;
    UntaggedForm form = UntaggedForm::unknown;
    // The last byte, the line feed, is cut off because parse_check_line takes a line without its
    // end. With the form unknown, "0001   *x" is read with two blanks as separator, and the third
    // starts the name " *x".
    const std::optional<CheckLine> read = parse_check_line(std::string_view(line).substr(0, line.size() - 1), form);
    // Must stop the case here, since the lines below read through the optional.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->crc, c.crc);
    EXPECT_EQ(read->name, c.text);
}

// Short names that keep each row of the table narrow.
constexpr CrcStyle kText = CrcStyle::text, kBinary = CrcStyle::binary, kTag = CrcStyle::tagged;

// The CRC is four lower-case hex digits with leading zeros, so 1 is written 0001 and 0x00ff is
// written 00ff. When a name had to be escaped, a backslash goes first on the line, ahead of the
// CRC or of CRC16, which tells the reader to unescape. The tagged name "a) = b" isn't escaped: it
// reads back whole because the name runs to the last closing bracket.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrcLineTest,
    ::testing::Values(
        CrcLineCase{"f", 0xbb3d, kText, '\n', "bb3d  f\n"}, CrcLineCase{"f", 0, kText, '\n', "0000  f\n"},
        CrcLineCase{"f", 0xabcd, kBinary, '\n', "abcd *f\n"}, CrcLineCase{"-", 0xffff, kText, '\n', "ffff  -\n"},
        CrcLineCase{"x y", 0x0a00, kText, '\n', "0a00  x y\n"}, CrcLineCase{" *x", 1, kText, '\n', "0001   *x\n"},
        CrcLineCase{"a\\b", 0xbb3d, kText, '\n', "\\bb3d  a\\\\b\n"},
        CrcLineCase{"a\nb\r", 0xbb3d, kBinary, '\n', "\\bb3d *a\\nb\\r\n"},
        CrcLineCase{"f", 0xbb3d, kTag, '\n', "CRC16 (f) = bb3d\n"},
        CrcLineCase{"a) = b", 0x00ff, kTag, '\n', "CRC16 (a) = b) = 00ff\n"},
        CrcLineCase{"a\nb\\", 0xbb3d, kTag, '\n', "\\CRC16 (a\\nb\\\\) = bb3d\n"},
        CrcLineCase{"cr\r", 0xbb3d, kTag, '\n', "\\CRC16 (cr\\r) = bb3d\n"},
        CrcLineCase{"a\\b\nc\r", 0xbb3d, kText, '\0', "bb3d  a\\b\nc\r\0"s},
        CrcLineCase{"a\nb", 0xbb3d, kBinary, '\0', "bb3d *a\nb\0"s},
        CrcLineCase{"a\\b\n", 0xbb3d, kTag, '\0', "CRC16 (a\\b\n) = bb3d\0"s}),
    [](const ::testing::TestParamInfo<CrcLineCase> &info) { return case_name(info.index, info.param.line); });

// A row expects either a value and a null error, or no value and one of the two messages below.
struct NumberCase {
    std::string text;
    std::optional<int32_t> value;
    const char *error;
};
void PrintTo(const NumberCase &c, std::ostream *os) { print_text(c.text, os); }

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Both fields are checked in each case, so a result with both a value and an error would fail.
TEST_P(ParseNumberTest, ValueOrReason) {
    const NumberCase &c = GetParam();
    const ParsedNumber got = parse_int32(c.text);
    EXPECT_EQ(got.value, c.value);
    // A null error needs a branch of its own. Otherwise the messages are compared by their text,
    // as two equal literals needn't share an address.
    if (c.error == nullptr)
        EXPECT_EQ(got.error, nullptr);
    else
        EXPECT_STREQ(got.error, c.error);
}

// For text that isn't an optional minus followed by digits alone. The exact wording is part of
// what the test pins down.
const char *const kNotDecimal = "not a decimal number";
// For text that is a proper number but doesn't fit an int32_t.
const char *const kRange = "out of the 32-bit range -2147483648 to 2147483647";

// Leading zeros don't count towards the range, so the 29-digit form of 2147483647 is accepted. One
// more than either limit gives the range error. "99999999999abc" is too large as far as its digits
// go, yet must be called not decimal, so the form of the whole text counts before its size. The
// text "1\0" is two bytes long, and the NUL makes it no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseNumberTest,
    ::testing::Values(
        NumberCase{"0", 0, nullptr}, NumberCase{"-0", 0, nullptr}, NumberCase{"007", 7, nullptr},
        NumberCase{"-1", -1, nullptr}, NumberCase{"2147483647", 2147483647, nullptr},
        NumberCase{"-2147483648", INT32_MIN, nullptr},
        NumberCase{"00000000000000000002147483647", 2147483647, nullptr},
        NumberCase{"2147483648", std::nullopt, kRange}, NumberCase{"-2147483649", std::nullopt, kRange},
        NumberCase{"99999999999999999999999", std::nullopt, kRange},
        NumberCase{"", std::nullopt, kNotDecimal}, NumberCase{"-", std::nullopt, kNotDecimal},
        NumberCase{"--1", std::nullopt, kNotDecimal}, NumberCase{"+5", std::nullopt, kNotDecimal},
        NumberCase{" 1", std::nullopt, kNotDecimal}, NumberCase{"1 ", std::nullopt, kNotDecimal},
        NumberCase{"12abc", std::nullopt, kNotDecimal}, NumberCase{"0x10", std::nullopt, kNotDecimal},
        NumberCase{"1e3", std::nullopt, kNotDecimal}, NumberCase{"1.0", std::nullopt, kNotDecimal},
        NumberCase{"99999999999abc", std::nullopt, kNotDecimal},
        NumberCase{"1\0"s, std::nullopt, kNotDecimal}, NumberCase{"-\n1", std::nullopt, kNotDecimal}),
    param_name<NumberCase>);

}  // namespace
