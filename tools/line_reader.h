// Lines of a stream, one at a time, without their line feed; a last line
// with no line feed still counts. Memory grows with the longest line only,
// and a line too long for memory fails alone.
#ifndef VEKIMAGER_TOOLS_LINE_READER_H
#define VEKIMAGER_TOOLS_LINE_READER_H

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

class LineReader {
public:
    enum class Got {
        line,      // LINE holds the next line
        too_long,  // the next line did not fit in memory: skipped to its line feed; error() says why
        end,       // the end, or a read error (error() is its errno then)
    };

    // A stream whose last read failed (standard input read again for a
    // second "-") is read again, so that a failure gives its own reason.
    explicit LineReader(std::FILE *in) : in_(in) {
        if (std::ferror(in_))
            std::clearerr(in_);
    }
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;
    ~LineReader() { std::free(buf_); }

    Got next(std::string_view &line) {
        errno = 0;
        const ssize_t n = ::getline(&buf_, &size_, in_);
        if (n >= 0) {
            line = std::string_view(buf_, static_cast<size_t>(n));
            if (!line.empty() && line.back() == '\n')
                line.remove_suffix(1);
            return Got::line;
        }
        if (errno == ENOMEM)
            return skip_line();
        error_ = std::ferror(in_) ? (errno != 0 ? errno : EIO) : 0;
        return Got::end;
    }
    int error() const { return error_; }

private:
    // getline has consumed the line's first part, or nothing when its
    // first buffer could not be had, and marked the stream as failed; the
    // rest of the line goes too, and the memory it held. When the stream
    // ends before a byte, getline had stopped short of reading at all and
    // no line was left.
    Got skip_line() {
        std::free(buf_);
        buf_ = nullptr;
        size_ = 0;
        std::clearerr(in_);
        errno = 0;
        int c;
        bool any = false;
        while ((c = getc_unlocked(in_)) != EOF && c != '\n')
            any = true;
        if (std::ferror(in_)) {
            error_ = errno != 0 ? errno : EIO;
            return Got::end;
        }
        if (c == EOF && !any) {
            error_ = 0;
            return Got::end;
        }
        error_ = ENOMEM;
        return Got::too_long;
    }

    std::FILE *in_;
    char *buf_ = nullptr;
    size_t size_ = 0;
    int error_ = 0;
};

#endif
