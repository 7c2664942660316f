// One line of a CRC list, in every form that "sha1sum -c" reads, with four
// hexadecimal digits (either case) for the digest:
//   [blanks][\]hhhh  NAME     the form "crc --brief" writes ("hhhh *NAME" too)
//   [blanks][\]hhhh<TAB>NAME  a tab for the first blank ("hhhh<TAB>*NAME" too)
//   [blanks][\]hhhh NAME      one blank, as "sha1sum --tag -r" style tools write
//   [blanks][\]CRC16 (NAME) = hhhh   the tagged form, blanks or tabs around
//                                    "=", the blank before "(" optional
// Blanks are spaces or tabs. A leading backslash means the name is escaped
// (see escape_name.h). In the tagged form NAME runs to the line's last ')'.
// NUL bytes: one right after the tagged form's digits ends the line, as in
// sha1sum, unless a ')' follows it (the name then runs past it). Anywhere
// else but in a comment a NUL makes the line improperly formatted: sha1sum
// refuses it too in the digits, the tag, the blanks, around '(', ')' and '='
// and in an escaped name; an unescaped name holding one (at its end too) is
// refused on purpose, as sha1sum would open the name's part before it, or "".
#ifndef VEKIMAGER_TOOLS_TEXT_CHECK_LINE_H
#define VEKIMAGER_TOOLS_TEXT_CHECK_LINE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CheckLine {
    uint16_t crc;
    std::string name;  // unescaped; never holds a NUL byte
};

// Which of the two untagged forms a run has read. As in sha1sum, a run takes
// one or the other, never both: once "hhhh  NAME" is read, "hhhh NAME" is
// improperly formatted; once "hhhh NAME" is read, "hhhh  NAME" names " NAME".
// One value serves every list of a run.
enum class UntaggedForm { unknown, two_blanks, one_blank };

// LINE is one line of a list without its line feed; one carriage return at
// its end is dropped first (line_end.h). True for a line that is
// not checked at all: a comment ('#' first), an empty line, or exactly the
// library's CRC line ("crc is 47933"), which crc's default output holds
// before each of its own lines (sha1sum would call it improperly formatted).
bool is_ignored_line(std::string_view line);

// The line's CRC and name; nothing when it is improperly formatted. FORM is
// updated as sha1sum updates its own, also for some lines that are then
// refused. Refused where sha1sum would open another file than the line
// names: a name holding a NUL byte (see above), an escaped name holding a
// raw carriage return. Reads only LINE's bytes.
std::optional<CheckLine> parse_check_line(std::string_view line, UntaggedForm &form);

#endif
