// Names in the tool's lines, escaped the way sha1sum escapes them, so that
// every item stays on one line whatever bytes its name holds.
#ifndef VEKIMAGER_TOOLS_TEXT_ESCAPE_NAME_H
#define VEKIMAGER_TOOLS_TEXT_ESCAPE_NAME_H

#include <optional>
#include <string>
#include <string_view>

// True when NAME holds a backslash, a line feed or a carriage return: its
// line then starts with a backslash and the name is written escaped.
bool name_needs_escape(std::string_view name);

// NAME with each backslash written as "\\", each line feed as "\n" and each
// carriage return as "\r"; every other byte as it is.
std::string escape_name(std::string_view name);
// The same, written at TO, which has room for escaped_size(NAME) bytes;
// returns where it ends.
char *escape_name_to(std::string_view name, char *to);
size_t escaped_size(std::string_view name);

// The inverse of escape_name. Nothing when ESCAPED holds a backslash that is
// not followed by a backslash, 'n' or 'r' (a lone backslash at the end too),
// or a raw line feed or carriage return.
std::optional<std::string> unescape_name(std::string_view escaped);

// An item as a message on stderr names it: in double quotes, escaped as by
// escape_name and any other control byte as \xHH, so that no control
// character reaches the terminal raw and an empty or blank item shows.
std::string item_in_message(std::string_view name);

#endif
