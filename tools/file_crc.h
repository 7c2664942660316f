// The CRC of a whole file or stream, read in pieces, with getCRC16 chained
// across them (docs/how-crc-reads.md says how, and what the user sees).
#ifndef VEKIMAGER_TOOLS_FILE_CRC_H
#define VEKIMAGER_TOOLS_FILE_CRC_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "workers.h"

// The buffer every input is read through, in pieces of at most this: one
// per thread.
constexpr size_t kReadSize = 128 * 1024;

// A regular file of at least kSplitFrom bytes is read, with several jobs, as
// pieces of kPieceSize bytes on as many threads (bench/README.md).
constexpr uint64_t kPieceSize = 1 << 20;
constexpr uint64_t kSplitFrom = 2 * kPieceSize;

// What file_crc found: the CRC and the library's lines for it, or why there
// is none.
struct FileCrc {
    uint16_t crc = 0;
    std::string library_lines;  // those of the call that gave the CRC
    int error = 0;              // errno of the failure, or 0
    bool shrank = false;        // a regular file was cut short while it was read

    bool ok() const { return error == 0 && !shrank; }
    const char *why() const;  // the failure's reason, for its message
};

// The CRC of all of PATH ("-" is standard input, from where its offset
// stands), of any length, in the memory of one buffer a thread. Only the
// last getCRC16 call returns the whole input's CRC: the lines of the calls
// before it are dropped. Any thread may call it.
FileCrc file_crc(std::string_view path, Workers &workers);

// A thread other than the first reads through BUFFER from here on.
void use_read_buffer(uint8_t (&buffer)[kReadSize]);

#endif
