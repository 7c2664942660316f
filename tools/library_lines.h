// The library's lines. The library prints to C stdout; for the whole run C
// stdout is an unbuffered stream whose every write is kept for the thread
// that made it, and the tool's own lines go to the stream that C stdout was
// (output.h). Each subcommand drops what was kept, calls the library, and
// decides whether the lines that call printed are shown: no descriptor and
// no system call, and no mixing of lines of calls made on several threads.
#ifndef VEKIMAGER_TOOLS_LIBRARY_LINES_H
#define VEKIMAGER_TOOLS_LIBRARY_LINES_H

#include <string_view>

// After start_output(). False, with errno set, when the stream cannot be had.
bool capture_library_lines();

// Forgets what this thread's calls printed.
void drop_library_lines();

// What this thread's calls printed since its lines were last dropped; valid
// until the next call of the library or of drop_library_lines() here.
std::string_view library_lines();

// 0, or the errno (ENOMEM) of a print since the lines were last dropped that
// could not be kept: library_lines() is then not what the library printed.
int lost_library_lines();

#endif
