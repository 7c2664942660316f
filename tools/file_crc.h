// The CRC of a whole file or stream, read in pieces, with getCRC16 chained
// across them.
#ifndef VEKIMAGER_TOOLS_FILE_CRC_H
#define VEKIMAGER_TOOLS_FILE_CRC_H

#include <cstddef>
#include <cstdint>
#include <string>

class Output;

// The most one read asks for: one buffer of it serves every input.
constexpr size_t kReadSize = 128 * 1024;

// What file_crc found: the CRC, or why there is none.
struct FileCrc {
    uint16_t crc = 0;
    int errno_value = 0;  // the system's errno of a failure; 0 for the tool's own reasons
    std::string error;    // empty when the CRC is there

    bool ok() const { return error.empty(); }
};

// The CRC of all of PATH ("-" is standard input, from where its offset
// stands), of any length, in the memory of one buffer. Only the last
// getCRC16 call, which returns the CRC of the whole input, prints its line on
// OUT's side; the lines of the calls before it are hidden. Nothing is printed
// for an input that fails.
FileCrc file_crc(const std::string &path, Output &out);

#endif
