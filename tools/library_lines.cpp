#include "library_lines.h"

#include <cstdio>

namespace {

char *text = nullptr;
size_t size = 0;

}  // namespace

bool capture_library_lines() {
    std::FILE *memory = ::open_memstream(&text, &size);
    if (memory == nullptr)
        return false;
    stdout = memory;
    return true;
}

std::string_view library_lines() {
    // The stream's first buffer holds far more than any call prints, and the
    // stream is rewound after each take: no write to it ever allocates.
    std::fflush(stdout);
    const std::string_view lines(text, size);
    std::rewind(stdout);
    return lines;
}
