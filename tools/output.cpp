#include "output.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "escape_name.h"

namespace {
constexpr const char *kProgram = "vekimager-util";
}

void Output::hold_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // Opened the wrong way round on purpose: reads of a closed stdin and
        // writes to a closed stdout still fail, with EBADF.
        const int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

int Output::hide_library() {
    if (out_ != stdout || shown_ >= 0)
        return 0;
    if (hidden_ < 0 && (hidden_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC)) < 0)
        return errno;
    std::fflush(stdout);
    if ((shown_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)) < 0 || ::dup2(hidden_, STDOUT_FILENO) < 0) {
        const int error = errno;
        if (shown_ >= 0)
            ::close(shown_);
        shown_ = -1;
        return error;
    }
    return 0;
}

void Output::show_library() {
    if (shown_ < 0)
        return;
    std::fflush(stdout);
    ::dup2(shown_, STDOUT_FILENO);
    ::close(shown_);
    shown_ = -1;
}

bool Output::divert_library(bool capture, std::string &reason) {
    std::fflush(stdout);
    const int own = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (own < 0) {
        reason = std::string("standard output: ") + std::strerror(errno);
        return false;
    }
    // A standard output not open for writing (a closed one is held that
    // way) gets a stream that fails each write with EBADF, as write(2)
    // would; with nothing to write, nothing fails, as in sha1sum.
    std::FILE *out = ::fdopen(own, "w");
    if (out == nullptr && errno == EINVAL)
        out = ::fdopen(own, "r");
    if (out == nullptr) {
        reason = std::string("standard output: ") + std::strerror(errno);
        ::close(own);
        return false;
    }
    // The library's lines are read back through a pipe: no file system
    // (a full or read-only /tmp) and no file-size limit stands in the way.
    // Both ends are non-blocking, so a pipe filled past its capacity fails
    // the write instead of stopping the tool; a line or two never fills it.
    int target = -1;
    if (capture) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            capture_ = ends[0];
            target = ends[1];
        }
    } else {
        target = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    if (target < 0 || ::dup2(target, STDOUT_FILENO) < 0) {
        reason = std::string(capture ? "pipe" : "/dev/null") + ": " + std::strerror(errno);
        std::fclose(out);
        return false;
    }
    ::close(target);
    // No one sees the library's lines as they come (capture_text flushes
    // before it reads them back): one write per buffer, not two per call.
    std::setvbuf(stdout, nullptr, _IOFBF, 0);
    // Each line is written whole, so that runs side by side on one pipe
    // never tear one another's lines.
    std::setvbuf(out, nullptr, _IOLBF, 0);
    out_ = out;
    return true;
}

bool Output::capture_text(std::string &text) {
    text.clear();
    if (std::fflush(stdout) != 0) {
        // The caller reports it for the item; it is no error of stdout's.
        const int error = errno;
        std::clearerr(stdout);
        errno = error;
        return false;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(capture_, buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // Drained: all the library wrote is here.
            return n < 0 && errno == EAGAIN;
        }
    }
}

void Output::check_written() {
    if (std::ferror(out_) || std::ferror(stdout))
        throw WriteError{errno != 0 ? errno : EIO};
}

void Output::finish() {
    errno = 0;
    if (std::fflush(stdout) != 0 || (out_ != stdout && std::fflush(out_) != 0))
        throw WriteError{errno != 0 ? errno : EIO};
    check_written();
}

std::string shown(std::string_view name) {
    std::string out;
    static const char kHex[] = "0123456789abcdef";
    for (const char c : escape_name(name)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            const char code[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            out.append(code, sizeof code);
        } else {
            out += c;
        }
    }
    return out;
}

void complain(const Output &output, std::string_view item, std::string_view reason) {
    std::fflush(output.stream());
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %.*s: %.*s\n", kProgram, static_cast<int>(item.size()), item.data(),
                 static_cast<int>(reason.size()), reason.data());
}

void complain(const Output &output, std::string_view text) {
    std::fflush(output.stream());
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %.*s\n", kProgram, static_cast<int>(text.size()), text.data());
}

void put_name(std::FILE *out, std::string_view name) {
    if (name_needs_escape(name)) {
        const std::string escaped = escape_name(name);
        std::fwrite(escaped.data(), 1, escaped.size(), out);
    } else {
        std::fwrite(name.data(), 1, name.size(), out);
    }
}
