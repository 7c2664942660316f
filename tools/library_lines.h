// The library's lines. The library prints to C stdout; for the whole run C
// stdout is a stream in memory, and the tool's own lines go to the stream
// that C stdout was (output.h). Each subcommand takes what a call printed
// and decides whether it is shown: no descriptor, and no system call to
// switch it, where /dev/null or a pipe needs both.
#ifndef VEKIMAGER_TOOLS_LIBRARY_LINES_H
#define VEKIMAGER_TOOLS_LIBRARY_LINES_H

#include <string_view>

// After start_output(). False, with errno set, when memory cannot be had.
bool capture_library_lines();

// What the library has printed since the last call; valid until the next
// call of the library or of this.
std::string_view library_lines();

#endif
