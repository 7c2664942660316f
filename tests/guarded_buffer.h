// Memory whose last byte sits right before an inaccessible page, so that any
// read past the end faults at once, with or without a sanitizer.
#ifndef VEKIMAGER_TESTS_GUARDED_BUFFER_H
#define VEKIMAGER_TESTS_GUARDED_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t capacity) {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        data_pages_ = (capacity + page - 1) / page * page;
        if (data_pages_ == 0)
            data_pages_ = page;
        size_ = data_pages_ + page;
        void *p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::runtime_error("mmap failed");
        base_ = static_cast<uint8_t *>(p);
        if (::mprotect(base_ + data_pages_, page, PROT_NONE) != 0)
            throw std::runtime_error("mprotect failed");
    }

    GuardedBuffer(const GuardedBuffer &) = delete;
    GuardedBuffer &operator=(const GuardedBuffer &) = delete;
    ~GuardedBuffer() { ::munmap(base_, size_); }

    // A writable block of n bytes that ends at the guard page.
    uint8_t *tail(size_t n) { return base_ + data_pages_ - n; }
    // The first byte of the guard page: any read of it faults.
    const uint8_t *guard() const { return base_ + data_pages_; }

private:
    uint8_t *base_ = nullptr;
    size_t data_pages_ = 0;
    size_t size_ = 0;
};

#endif
