// The fuzz input as text in a heap block of exactly its size, so that
// AddressSanitizer reports any read past its end.
#ifndef VEKIMAGER_FUZZ_EXACT_COPY_H
#define VEKIMAGER_FUZZ_EXACT_COPY_H

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

class ExactCopy {
public:
    ExactCopy(const uint8_t *data, size_t size) : bytes_(new char[size]), size_(size) {
        if (size > 0)
            std::memcpy(bytes_.get(), data, size);
    }
    std::string_view text() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    size_t size_;
};

#endif
