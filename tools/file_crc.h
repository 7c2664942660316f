// The CRC of a whole file, or of standard input, in one getCRC16 call.
#ifndef VEKIMAGER_TOOLS_FILE_CRC_H
#define VEKIMAGER_TOOLS_FILE_CRC_H

#include <cstdint>
#include <string>

// The largest block getCRC16 takes: its count is a signed 32-bit value.
constexpr uint64_t kMaxBlock = 2147483647u;

// Computes the CRC of all of PATH ("-" is standard input) with one getCRC16
// call, which prints the library's line on C stdout. A regular file is mapped
// read-only, never copied; anything else is read into memory. On failure
// (nothing is printed then) returns false and says why in ERROR, the system's
// reason where there is one, and ERRNO_VALUE holds that errno (0 if none).
bool file_crc(const std::string &path, uint16_t &crc, std::string &error, int &errno_value);

#endif
