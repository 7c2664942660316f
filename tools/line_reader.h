// Lines of a stream, one at a time, without their line feed; a last line
// with no line feed still counts. Memory grows with the longest line only.
#ifndef VEKIMAGER_TOOLS_LINE_READER_H
#define VEKIMAGER_TOOLS_LINE_READER_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

class LineReader {
public:
    explicit LineReader(std::FILE *in) : in_(in) {}
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;
    ~LineReader() { std::free(buf_); }

    // The next line, or false at the end or on a read error (then error()
    // is the errno). Throws std::bad_alloc when a line does not fit.
    bool next(std::string_view &line) {
        errno = 0;
        const ssize_t n = ::getline(&buf_, &size_, in_);
        if (n < 0) {
            if (errno == ENOMEM)
                throw std::bad_alloc();
            error_ = std::ferror(in_) ? (errno != 0 ? errno : EIO) : 0;
            return false;
        }
        line = std::string_view(buf_, static_cast<size_t>(n));
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        return true;
    }
    int error() const { return error_; }

private:
    std::FILE *in_;
    char *buf_ = nullptr;
    size_t size_ = 0;
    int error_ = 0;
};

#endif
