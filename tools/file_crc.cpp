#include "file_crc.h"

#include "vekimager_utils.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output.h"

namespace {

// CRC-16/ARC has no final exclusive or and starts from 0, so with R the CRC
// of the bytes so far, the CRC of them and a piece P of two bytes or more is
// getCRC16 of P with R's low byte folded into P's first byte and its high
// byte into the second.
constexpr size_t kShortest = 2;  // the shortest piece that can follow another
// Held back from each piece, so that the last one, these bytes and whatever
// the reads after them bring, is never shorter.
constexpr size_t kHeld = kShortest;
// Room ahead of the buffer for the bytes held back (kHeld, or all of a
// pending piece too short to call on), the buffer kept aligned.
constexpr size_t kLead = 64;
static_assert(kLead >= kHeld + kShortest - 1);

alignas(64) uint8_t storage[kLead + kReadSize];
uint8_t *const buffer = storage + kLead;

uint16_t chain(uint8_t *piece, size_t length, uint16_t crc) {
    if (crc != 0) {
        piece[0] ^= static_cast<uint8_t>(crc);
        piece[1] ^= static_cast<uint8_t>(crc >> 8);
    }
    return getCRC16(piece, static_cast<int32_t>(length));
}

class Fd {
public:
    Fd(int fd, bool owned) : fd_(fd), owned_(owned) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() {
        if (owned_ && fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
    bool owned_;
};

// The library's lines hidden while it lives, from the first call to the
// last one, which shows its line.
class Hidden {
public:
    explicit Hidden(Output &out) : out_(out) {}
    Hidden(const Hidden &) = delete;
    Hidden &operator=(const Hidden &) = delete;
    ~Hidden() { show(); }
    int hide() {
        const int error = out_.hide_library();
        hidden_ = error == 0;
        return error;
    }
    void show() {
        if (hidden_)
            out_.show_library();
        hidden_ = false;
    }
    bool hidden() const { return hidden_; }

private:
    Output &out_;
    bool hidden_ = false;
};

FileCrc failure(int code) {
    FileCrc result;
    result.errno_value = code;
    result.error = std::strerror(code);
    return result;
}

// A regular file that now ends before END, where it ended when it was
// first read, was cut short while it was read; a sysfs file says 4096 bytes
// and holds fewer.
bool shrank(int fd, bool is_stdin, uint64_t read, off_t end) {
    const off_t position = is_stdin ? ::lseek(fd, 0, SEEK_CUR) : static_cast<off_t>(read);
    struct stat st;
    return position >= 0 && position < end && ::fstat(fd, &st) == 0 && st.st_size < end;
}

}  // namespace

FileCrc file_crc(const std::string &path, Output &out) {
    const bool is_stdin = path == "-";
    Fd fd(is_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC), !is_stdin);
    if (fd.get() < 0)
        return failure(errno);

    Hidden hidden(out);
    uint16_t crc = 0;
    uint64_t total = 0;
    size_t held = 0;    // bytes ahead of the buffer, not in a call yet
    size_t filled = 0;  // bytes in the buffer, not in a call yet
    bool waited = false;
    // A file that ends within the first read has been read whole, whatever
    // becomes of it after; a longer regular file must still end where it
    // did when that read filled the buffer.
    bool sized = false;
    off_t end = -1;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer + filled, kReadSize - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(errno);
        if (n == 0)
            break;
        filled += static_cast<size_t>(n);
        total += static_cast<uint64_t>(n);
        if (!sized && filled == kReadSize) {
            sized = true;
            struct stat st;
            if (::fstat(fd.get(), &st) != 0)
                return failure(errno);
            if (S_ISREG(st.st_mode))
                end = st.st_size;
        }
        // A file that fits the buffer is read whole and takes one call, with
        // nothing hidden: only its end, the next read, is waited for.
        if (!waited && filled < kReadSize) {
            waited = true;
            continue;
        }
        waited = true;
        uint8_t *const start = buffer - held;
        const size_t pending = held + filled;
        if (pending < kHeld + kShortest) {
            // A piece now would be too short: all of it waits.
            std::memmove(buffer - pending, start, pending);
            held = pending;
            filled = 0;
            continue;
        }
        if (!hidden.hidden()) {
            if (const int error = hidden.hide())
                return failure(error);
        }
        crc = chain(start, pending - kHeld, crc);
        std::memmove(buffer - kHeld, start + pending - kHeld, kHeld);
        held = kHeld;
        filled = 0;
    }
    if (end >= 0 && total < static_cast<uint64_t>(end) && shrank(fd.get(), is_stdin, total, end)) {
        FileCrc result;
        result.error = "the file shrank while it was read";
        return result;
    }
    hidden.show();
    FileCrc result;
    result.crc = chain(buffer - held, held + filled, crc);
    return result;
}
