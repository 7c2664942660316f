// Every fuzz target checks the library's console bytes, so stdout (fd 1) is
// sent once to an anonymous append-only file, emptied before each input and
// read back after it. libFuzzer reports on stderr and is not disturbed.
#ifndef VEKIMAGER_FUZZ_STDOUT_SINK_H
#define VEKIMAGER_FUZZ_STDOUT_SINK_H

#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

class StdoutSink {
public:
    StdoutSink() {
        std::fflush(stdout);
        fd_ = ::memfd_create("vekimager-fuzz-stdout", 0);
        // O_APPEND: after a truncate, stdio's next write lands at offset 0.
        if (fd_ < 0 || ::fcntl(fd_, F_SETFL, O_APPEND) != 0 || ::dup2(fd_, STDOUT_FILENO) < 0) {
            std::perror("stdout sink");
            std::abort();
        }
    }

    void clear() {
        std::fflush(stdout);
        if (::ftruncate(fd_, 0) != 0)
            std::abort();
    }

    // Everything written to stdout since clear().
    const std::string &take() {
        std::fflush(stdout);
        const off_t size = ::lseek(fd_, 0, SEEK_END);
        text_.resize(static_cast<size_t>(size));
        if (size > 0 && ::pread(fd_, &text_[0], text_.size(), 0) != size)
            std::abort();
        return text_;
    }

private:
    int fd_ = -1;
    std::string text_;
};

// The one sink of the process, made on the first input.
inline StdoutSink &stdout_sink() {
    static StdoutSink *sink = new StdoutSink;  // never destroyed: stdout stays redirected
    return *sink;
}

// Prints the two texts where a human can compare them, then stops the run.
[[noreturn]] inline void report_mismatch(const char *what, const std::string &want, const std::string &got) {
    std::fprintf(stderr, "MISMATCH in %s\n  want (%zu bytes): ", what, want.size());
    for (unsigned char c : want)
        std::fprintf(stderr, c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n  got  (%zu bytes): ", got.size());
    for (unsigned char c : got)
        std::fprintf(stderr, c >= 0x20 && c < 0x7f ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

#endif
