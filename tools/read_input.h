// Reading a whole file, or standard input, as one block for getCRC16.
#ifndef VEKIMAGER_TOOLS_READ_INPUT_H
#define VEKIMAGER_TOOLS_READ_INPUT_H

#include <cstdint>
#include <string>
#include <vector>

// The largest block getCRC16 takes: its count is a signed 32-bit value.
constexpr uint64_t kMaxBlock = 2147483647u;

// Reads all of PATH ("-" is standard input) into OUT. On failure returns
// false and says why in ERROR (the system's reason where there is one).
bool read_input(const std::string &path, std::vector<uint8_t> &out, std::string &error);

#endif
