#include "file_crc.h"

#include "vekimager_utils.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kTooLarge = "larger than 2147483647 bytes, the most one CRC can cover";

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

// An anonymous or file mapping, unmapped when it goes.
class Mapping {
public:
    Mapping() = default;
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    ~Mapping() {
        if (addr_ != MAP_FAILED)
            ::munmap(addr_, length_);
    }
    // LENGTH bytes of FD from OFFSET, which need not be page-aligned: the
    // mapping starts at the page that holds it. POPULATE: the page tables
    // are filled in the same call, rather than by a page fault per 64 KiB.
    bool map_file(int fd, off_t offset, size_t length, bool populate) {
        const off_t page = static_cast<off_t>(::sysconf(_SC_PAGESIZE));
        const off_t start = offset - offset % page;
        const size_t lead = static_cast<size_t>(offset - start);
        if (length > SIZE_MAX - lead) {
            errno = ENOMEM;
            return false;
        }
        addr_ = ::mmap(nullptr, lead + length, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, start);
        if (addr_ == MAP_FAILED)
            return false;
        length_ = lead + length;
        lead_ = lead;
        ::madvise(addr_, length_, MADV_SEQUENTIAL);
        return true;
    }
    // Grows an anonymous mapping to LENGTH bytes; mremap moves pages rather
    // than copying them, and untouched pages never become resident.
    bool grow(size_t length) {
        void *addr = addr_ == MAP_FAILED
                         ? ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                         : ::mremap(addr_, length_, length, MREMAP_MAYMOVE);
        if (addr == MAP_FAILED)
            return false;
        addr_ = addr;
        length_ = length;
        return true;
    }
    uint8_t *data() const { return static_cast<uint8_t *>(addr_) + lead_; }
    size_t length() const { return length_ - lead_; }

private:
    void *addr_ = MAP_FAILED;
    size_t length_ = 0;
    size_t lead_ = 0;  // bytes mapped ahead of the data, to start on a page
};

// A mapped file cut short by another process raises SIGBUS on the first
// page past its new end; the CRC call is abandoned and the item fails.
sigjmp_buf crc_jump;
volatile sig_atomic_t crc_guarded = 0;

void on_sigbus(int signo) {
    if (crc_guarded)
        siglongjmp(crc_jump, 1);
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

bool guarded_crc(const uint8_t *data, size_t length, uint16_t &crc) {
    struct sigaction action = {}, old = {};
    action.sa_handler = on_sigbus;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &old);
    bool done = false;
    if (sigsetjmp(crc_jump, 1) == 0) {
        crc_guarded = 1;
        crc = getCRC16(data, static_cast<int32_t>(length));
        done = true;
    }
    crc_guarded = 0;
    ::sigaction(SIGBUS, &old, nullptr);
    return done;
}

// Filling the page tables of a large mapping takes about 3% of the CRC's
// time; a thread does it while the CRC runs, ahead of it. A file cut short
// only makes the call fail (no SIGBUS here); where the call is unknown the
// CRC's own page faults do the work.
class Prefault {
public:
    static constexpr size_t kMinimum = size_t{8} << 20;

    Prefault(uint8_t *data, size_t length) {
#ifdef MADV_POPULATE_READ
        try {
            thread_ = std::thread([data, length] { ::madvise(data, length, MADV_POPULATE_READ); });
        } catch (const std::system_error &) {
            // No thread: the page faults remain, the result is the same.
        }
#else
        (void)data;
        (void)length;
#endif
    }
    Prefault(const Prefault &) = delete;
    Prefault &operator=(const Prefault &) = delete;
    ~Prefault() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

bool fail(std::string &error, int &errno_value, int code) {
    error = std::strerror(code);
    errno_value = code;
    return false;
}

// Reads FD to its end into BLOCK; at most kMaxBlock bytes.
bool read_all(int fd, Mapping &block, size_t &size, std::string &error, int &errno_value) {
    size = 0;
    for (;;) {
        if (size == block.length()) {
            if (size == kMaxBlock) {
                // Full: one byte more means too large.
                uint8_t extra;
                ssize_t n;
                while ((n = ::read(fd, &extra, 1)) < 0 && errno == EINTR) {
                }
                if (n < 0)
                    return fail(error, errno_value, errno);
                if (n > 0) {
                    error = kTooLarge;
                    errno_value = 0;
                    return false;
                }
                return true;
            }
            const size_t next = size == 0 ? size_t{1} << 20 : std::min<uint64_t>(uint64_t{size} * 2, kMaxBlock);
            if (!block.grow(next))
                return fail(error, errno_value, errno);
        }
        const ssize_t n = ::read(fd, block.data() + size, block.length() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(error, errno_value, errno);
        if (n == 0)
            return true;
        size += static_cast<size_t>(n);
    }
}

}  // namespace

bool file_crc(const std::string &path, uint16_t &crc, std::string &error, int &errno_value) {
    const bool is_stdin = path == "-";
    Fd fd(is_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC), !is_stdin);
    if (fd.get() < 0)
        return fail(error, errno_value, errno);

    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return fail(error, errno_value, errno);
    if (S_ISDIR(st.st_mode))
        return fail(error, errno_value, EISDIR);
    // A regular file is read from its offset (standard input's may be
    // anywhere) to its end; files in /proc and the like say 0 bytes and
    // still have some, so those are read rather than mapped.
    const off_t offset = S_ISREG(st.st_mode) ? ::lseek(fd.get(), 0, SEEK_CUR) : -1;
    const bool sized = offset >= 0 && st.st_size > offset;
    if (sized && static_cast<uint64_t>(st.st_size - offset) > kMaxBlock) {
        error = kTooLarge;
        errno_value = 0;
        return false;
    }

    Mapping block;
    size_t size = 0;
    bool mapped = false;
    if (sized) {
        size = static_cast<size_t>(st.st_size - offset);
        mapped = block.map_file(fd.get(), offset, size, size < Prefault::kMinimum);
        if (!mapped) {
            // A file system that cannot map is read instead; no memory is not.
            if (errno == ENOMEM)
                return fail(error, errno_value, ENOMEM);
            if (!read_all(fd.get(), block, size, error, errno_value))
                return false;
        }
    } else if (!read_all(fd.get(), block, size, error, errno_value)) {
        return false;
    }
    std::optional<Prefault> prefault;
    if (mapped && size >= Prefault::kMinimum)
        prefault.emplace(block.data(), size);
    const bool done = guarded_crc(size == 0 ? nullptr : block.data(), size, crc);
    prefault.reset();
    if (!done) {
        error = "the file shrank while it was read";
        errno_value = 0;
        return false;
    }
    // Standard input is used up, as a read to its end would leave it: a
    // second "-" and whoever reads it next find nothing left.
    if (mapped && is_stdin && ::lseek(fd.get(), offset + static_cast<off_t>(size), SEEK_SET) < 0)
        return fail(error, errno_value, errno);
    return true;
}
