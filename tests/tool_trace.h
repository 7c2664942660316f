// Runs of the tool under strace(1), for the tests that count its system
// calls.
#ifndef VEKIMAGER_TESTS_TOOL_TRACE_H
#define VEKIMAGER_TESTS_TOOL_TRACE_H

#include <cstdlib>
#include <string>
#include <vector>

#include "run_tool.h"

// Why the tool cannot run under strace(1) here, or null where it can:
// natively, with strace installed, and without LeakSanitizer, which refuses
// to run under it.
inline const char *why_no_trace() {
#ifdef VEKIMAGER_TOOL_SANITIZED
    return "LeakSanitizer refuses to run under strace";
#else
    if (std::string(VEKIMAGER_TOOL_EMULATOR) != "")
        return "strace would trace the emulator's calls, not the tool's";
    if (std::system("strace -V >/dev/null 2>&1") != 0)
        return "needs the strace package";
    return nullptr;
#endif
}

// A run of the tool under strace(1): LeakSanitizer, which cannot work under
// ptrace, is left out of a sanitized tool.
inline ToolIo traced() {
    ToolIo io;
    io.program = "strace";
    add_asan_options(io, ":detect_leaks=0");
    return io;
}

// strace's arguments for the tool run with ARGS, its writes alone logged
// to LOG, each with its size and none of its bytes; EXTRA goes first.
inline std::vector<std::string> writes_of(const std::string &log, const std::vector<std::string> &args,
                                          const std::vector<std::string> &extra = {}) {
    std::vector<std::string> traced = extra;
    traced.insert(traced.end(), {"-qq", "-e", "trace=write", "-e", "signal=none", "-s", "0", "-o", log,
                                 VEKIMAGER_TOOL_PATH});
    traced.insert(traced.end(), args.begin(), args.end());
    return traced;
}

#endif
