// The tool's name, which starts every message and usage line, and its exit
// statuses.
#ifndef VEKIMAGER_TOOLS_PROGRAM_H
#define VEKIMAGER_TOOLS_PROGRAM_H

inline constexpr char kProgram[] = "vekimager-util";

// 0: every item succeeded.
inline constexpr int kExitItemFailed = 1;  // any item failed, or output could not be written
inline constexpr int kExitUsage = 2;

#endif
