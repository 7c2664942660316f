/*
 * Reads a file or standard input to its end into one byte vector, refusing directories and
 * anything over kMaxBlock bytes, with the reason left in the caller's string.
 */
#include "read_input.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The number repeats kMaxBlock's value: change both together.
const std::string kTooLarge = "larger than 2147483647 bytes, the most one CRC can cover";

// Closes the descriptor on every return path, except standard input, which it does not own.
class Fd {
public:
    explicit Fd(int fd, bool owned) : fd_(fd), owned_(owned) {}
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

}  // namespace

bool read_input(const std::string &path, std::vector<uint8_t> &out, std::string &error) {
    const bool is_stdin = path == "-";
    Fd fd(is_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC), !is_stdin);
    if (fd.get() < 0) {
        error = std::strerror(errno);
        return false;
    }

    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        // The text is made before returning, while errno is still fstat's: the close in Fd's
        // destructor could change it.
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxBlock) {
        error = kTooLarge;
        return false;
    }

    // Earlier failures leave OUT as it was; a later one can leave part of the input in it.
    out.clear();
    if (S_ISREG(st.st_mode))
        out.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A signal interrupted the read before any byte came: try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (n == 0)
            return true;
        // Pipes and growing files are only known to be too large here.
        if (out.size() + static_cast<size_t>(n) > kMaxBlock) {
            error = kTooLarge;
            return false;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
}
