// The tool's messages on standard error, "vekimager-util: TEXT", each after
// what the tool's stdout already holds. The locale is set at the first
// file name or reason a message shows: only those use it (which bytes of a
// name print, the language of the system's reasons), and loading it is most
// of a start-up.
#ifndef VEKIMAGER_TOOLS_MESSAGES_H
#define VEKIMAGER_TOOLS_MESSAGES_H

#include <string>
#include <string_view>

void complain(std::string_view text);
// "vekimager-util: ITEM: REASON"
void complain(std::string_view item, std::string_view reason);

// A file's name as sha1sum quotes it in a message, in the locale.
std::string file_in_message(std::string_view name);
// The system's reason for an errno, in the locale.
const char *reason(int error);

#endif
