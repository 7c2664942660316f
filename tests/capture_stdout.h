// RAII capture of the process's stdout, byte for byte: whatever reaches fd 1
// (through stdio or not) between construction and take() lands in a temporary
// file, and fd 1 is put back afterwards.
#ifndef VEKIMAGER_TESTS_CAPTURE_STDOUT_H
#define VEKIMAGER_TESTS_CAPTURE_STDOUT_H

#include <cstdio>
#include <stdexcept>
#include <string>

#include <unistd.h>

// Everything in F from its start.
inline std::string read_all(std::FILE *f) {
    std::string text;
    std::rewind(f);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    return text;
}

class CaptureStdout {
public:
    CaptureStdout() {
        std::fflush(stdout);
        file_ = std::tmpfile();
        saved_fd_ = ::dup(STDOUT_FILENO);
        if (file_ == nullptr || saved_fd_ < 0 || ::dup2(::fileno(file_), STDOUT_FILENO) < 0)
            throw std::runtime_error("cannot redirect stdout");
    }

    CaptureStdout(const CaptureStdout &) = delete;
    CaptureStdout &operator=(const CaptureStdout &) = delete;

    ~CaptureStdout() {
        restore();
        if (file_ != nullptr)
            std::fclose(file_);
    }

    // Restores stdout and returns everything written since construction.
    std::string take() {
        restore();
        return read_all(file_);
    }

private:
    void restore() {
        if (saved_fd_ < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved_fd_, STDOUT_FILENO);
        ::close(saved_fd_);
        saved_fd_ = -1;
    }

    std::FILE *file_ = nullptr;
    int saved_fd_ = -1;
};

#endif
