#include "file_crc.h"

#include "vekimager_utils.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library_lines.h"
#include "messages.h"

namespace {

alignas(64) uint8_t buffer[kReadSize];

// The CRC of the bytes so far (CRC) continued over PIECE: CRC-16/ARC has no
// initial value or final xor to undo, so CRC folded into the next two bytes
// does it. A one-byte piece leaves the second, held back, to the next call.
uint16_t chain(uint8_t *piece, size_t length, uint16_t crc) {
    piece[0] ^= static_cast<uint8_t>(crc);
    piece[1] ^= static_cast<uint8_t>(crc >> 8);
    return getCRC16(piece, static_cast<int32_t>(length));
}

// Whether a regular file was cut short while it was read: END is its size
// when a buffer of it had been read, and fewer bytes came, its offset and
// its size now both before END (the bytes read are neither file).
bool shrank(int fd, uint64_t bytes_read, off_t end) {
    if (end < 0 || bytes_read >= static_cast<uint64_t>(end))
        return false;
    struct stat st;
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position >= 0 && position < end && ::fstat(fd, &st) == 0 && st.st_size < end;
}

FileCrc failure(int error) { return {0, {}, reason(error), error}; }

FileCrc crc_of(int fd) {
    uint16_t crc = 0;
    uint64_t bytes_read = 0;
    off_t end = -1;
    size_t held = 0;  // bytes not in a call yet, at the buffer's start
    for (;;) {
        const ssize_t n = ::read(fd, buffer + held, kReadSize - held);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(errno);
        if (n == 0)
            break;
        held += static_cast<size_t>(n);
        bytes_read += static_cast<uint64_t>(n);
        struct stat st;
        if (bytes_read - n < kReadSize && bytes_read >= kReadSize && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            end = st.st_size;
        // Until the buffer is first full the bytes wait, so that an input
        // that fits it takes one call; after that each call takes what a read
        // brings, and a pipe's writer goes on meanwhile. The last two bytes
        // wait: the CRC so far goes into the two bytes after a piece, which
        // the last call must hold.
        if (bytes_read == held && held < kReadSize)
            continue;
        crc = chain(buffer, held - 2, crc);
        library_lines();
        std::memcpy(buffer, buffer + held - 2, 2);
        held = 2;
    }
    if (shrank(fd, bytes_read, end))
        return {0, {}, "the file shrank while it was read"};
    // A braced list runs in order: the lines taken are the last call's.
    return {chain(buffer, held, crc), library_lines()};
}

}  // namespace

FileCrc file_crc(std::string_view path) {
    if (path == "-")
        return crc_of(STDIN_FILENO);
    // The system refuses a path of PATH_MAX bytes or more before it looks at
    // it; any other is copied here, where its terminator goes.
    char terminated[PATH_MAX];
    if (path.size() >= sizeof terminated)
        return failure(ENAMETOOLONG);
    std::memcpy(terminated, path.data(), path.size());
    terminated[path.size()] = '\0';
    const int fd = ::open(terminated, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    const FileCrc result = crc_of(fd);
    ::close(fd);
    return result;
}
