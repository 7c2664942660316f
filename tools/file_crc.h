// The CRC of a whole file or stream, read in pieces, with getCRC16 chained
// across them (docs/how-crc-reads.md says how, and what the user sees).
#ifndef VEKIMAGER_TOOLS_FILE_CRC_H
#define VEKIMAGER_TOOLS_FILE_CRC_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// The buffer every input is read through, in pieces of at most this.
constexpr size_t kReadSize = 128 * 1024;

// What file_crc found: the CRC and the library's lines for it, or why there
// is none.
struct FileCrc {
    uint16_t crc = 0;
    std::string_view library_lines;  // valid until the library is called again
    const char *why = nullptr;       // a failure's reason, for its message
    int error = 0;                   // its errno, 0 for a reason of the tool's own

    bool ok() const { return why == nullptr; }
};

// The CRC of all of PATH ("-" is standard input, from where its offset
// stands), of any length, in the memory of one buffer. Only the last
// getCRC16 call returns the whole input's CRC: the lines of the calls before
// it are dropped.
FileCrc file_crc(std::string_view path);

#endif
