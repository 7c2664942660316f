// Runs of the tool under strace(1), for the tests that count its system
// calls.
#ifndef VEKIMAGER_TESTS_TOOL_TRACE_H
#define VEKIMAGER_TESTS_TOOL_TRACE_H

#include <cstdlib>
#include <string>

#include "run_tool.h"

// Whether the tool can run under strace(1) here: natively, with strace
// installed, and without LeakSanitizer, which refuses to run under it.
inline bool can_trace() {
#ifdef VEKIMAGER_TOOL_SANITIZED
    return false;
#else
    return std::string(VEKIMAGER_TOOL_EMULATOR) == "" && std::system("strace -V >/dev/null 2>&1") == 0;
#endif
}

// A run of the tool under strace(1): LeakSanitizer, which cannot work under
// ptrace, is left out of a sanitized tool.
inline ToolIo traced() {
    ToolIo io;
    io.program = "strace";
#ifdef VEKIMAGER_TOOL_SANITIZED
    const char *asan = std::getenv("ASAN_OPTIONS");
    io.env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
#endif
    return io;
}

#endif
