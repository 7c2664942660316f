#include "file_crc.h"

#include "vekimager_utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "crc_join.h"
#include "library_lines.h"
#include "messages.h"

namespace {

// The first thread's buffer; the others read through their own, on their
// stacks (a thread-local array would be allocated and cleared at every
// thread's start, the first's too, whether it reads or not).
alignas(64) uint8_t first_buffer[kReadSize];
thread_local uint8_t *buffer = first_buffer;

// The CRC of the bytes so far (CRC) continued over PIECE: CRC-16/ARC has no
// initial value or final xor to undo, so CRC folded into the next two bytes
// does it. A one-byte piece leaves the second, held back, to the next call.
uint16_t chain(uint8_t *piece, size_t length, uint16_t crc) {
    piece[0] ^= static_cast<uint8_t>(crc);
    piece[1] ^= static_cast<uint8_t>(crc >> 8);
    drop_library_lines();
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

FileCrc failure(int error) { return {0, {}, error}; }
FileCrc cut_short() { return {0, {}, 0, true}; }

FileCrc split_crc(int fd, uint64_t from, uint16_t crc, uint64_t size, Workers &workers);

// The CRC of FD from its offset on, continuing CRC over BYTES_READ bytes
// before it (chained to 0 for none); END is its size if already known. A
// regular file found big enough once its first buffer is in goes on in
// pieces on SPLIT's threads.
FileCrc crc_of(int fd, Workers *split, uint16_t crc = 0, uint64_t bytes_read = 0, off_t end = -1) {
    const uint64_t start = bytes_read;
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
        if (end < 0 && bytes_read - n < kReadSize && bytes_read >= kReadSize && ::fstat(fd, &st) == 0 &&
            S_ISREG(st.st_mode)) {
            end = st.st_size;
            if (split != nullptr && split->jobs() > 1 && static_cast<uint64_t>(end) >= kSplitFrom)
                return split_crc(fd, bytes_read - 2, chain(buffer, held - 2, crc), static_cast<uint64_t>(end),
                                 *split);
        }
        // Until the buffer is first full the bytes wait, so that an input
        // that fits it takes one call; after that each call takes what a read
        // brings, and a pipe's writer goes on meanwhile. The last two bytes
        // wait: the CRC so far goes into the two bytes after a piece, which
        // the last call must hold.
        if (bytes_read - start == held && held < kReadSize)
            continue;
        crc = chain(buffer, held - 2, crc);
        std::memmove(buffer, buffer + held - 2, 2);
        held = 2;
    }
    if (shrank(fd, bytes_read, end))
        return cut_short();
    crc = chain(buffer, held, crc);
    if (lost_library_lines() != 0)
        return failure(lost_library_lines());
    return {crc, std::string(library_lines())};
}

// The CRC of LENGTH bytes of FD from OFFSET, read with pread, or why there
// is none: a read that failed, or the file's end before the piece's.
struct Piece {
    uint16_t crc = 0;
    int error = 0;
    bool short_read = false;
};

Piece piece_crc(int fd, uint64_t offset, uint64_t length) {
    Piece piece;
    size_t held = 0;
    for (uint64_t at = 0; at < length;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kReadSize - held, length - at));
        const ssize_t n = ::pread(fd, buffer + held, want, static_cast<off_t>(offset + at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            piece.error = n < 0 ? errno : 0;
            piece.short_read = n == 0;
            return piece;
        }
        held += static_cast<size_t>(n);
        at += static_cast<uint64_t>(n);
        if (held < kReadSize && at < length)
            continue;
        const size_t call = at < length ? held - 2 : held;
        piece.crc = chain(buffer, call, piece.crc);
        std::memmove(buffer, buffer + call, held - call);
        held -= call;
    }
    return piece;
}

// A regular file of SIZE bytes whose first FROM bytes gave CRC, on from
// there in pieces on several threads, joined, up to its last two bytes;
// those and whatever follows are read on from there, the joined CRC chained
// into them, so that the last call is the library's own over the whole file.
FileCrc split_crc(int fd, uint64_t from, uint16_t crc, uint64_t size, Workers &workers) {
    const uint64_t body = size - 2;
    const size_t count = static_cast<size_t>((body - from + kPieceSize - 1) / kPieceSize);
    // In rounds of 64 pieces a thread, so that their CRCs take no memory
    // that grows with the file.
    std::vector<Piece> pieces(std::min<size_t>(count, 64 * workers.jobs()));
    for (size_t first = 0; first < count; first += pieces.size()) {
        const size_t round = std::min(pieces.size(), count - first);
        workers.run_all(round, [&](size_t i) {
            const uint64_t offset = from + (first + i) * kPieceSize;
            pieces[i] = piece_crc(fd, offset, std::min(kPieceSize, body - offset));
        });
        for (size_t i = 0; i < round; ++i) {
            if (pieces[i].short_read)
                return cut_short();
            if (pieces[i].error != 0)
                return failure(pieces[i].error);
            const uint64_t offset = from + (first + i) * kPieceSize;
            crc = crc_join(crc, pieces[i].crc, std::min(kPieceSize, body - offset));
        }
    }
    if (::lseek(fd, static_cast<off_t>(body), SEEK_SET) < 0)
        return failure(errno);
    return crc_of(fd, nullptr, crc, body, static_cast<off_t>(size));
}

FileCrc crc_of_path(std::string_view path, Workers &workers) {
    if (path == "-")
        return crc_of(STDIN_FILENO, nullptr);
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
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return crc_of(fd, &workers);
}

}  // namespace

void use_read_buffer(uint8_t (&own)[kReadSize]) { buffer = own; }

FileCrc file_crc(std::string_view path, Workers &workers) {
    try {
        return crc_of_path(path, workers);
    } catch (const std::bad_alloc &) {
        return failure(ENOMEM);
    }
}

const char *FileCrc::why() const { return shrank ? "the file shrank while it was read" : reason(error); }
