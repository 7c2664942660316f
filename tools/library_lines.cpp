#include "library_lines.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

namespace {

thread_local std::string kept;
thread_local int lost = 0;

// A stream's write cannot fail the print for a line it cannot keep (printf
// would report it to the library, which does not look): the loss is noted
// and the write is taken whole.
ssize_t keep(void *, const char *data, size_t size) {
    try {
        kept.append(data, size);
    } catch (const std::bad_alloc &) {
        lost = ENOMEM;
    }
    return static_cast<ssize_t>(size);
}

}  // namespace

bool capture_library_lines() {
    std::FILE *stream = ::fopencookie(nullptr, "w", {nullptr, keep, nullptr, nullptr});
    // Unbuffered, so that each print is written by the thread that made it,
    // while it holds the stream's lock.
    if (stream == nullptr || std::setvbuf(stream, nullptr, _IONBF, 0) != 0)
        return false;
    stdout = stream;
    return true;
}

void drop_library_lines() {
    kept.clear();
    lost = 0;
}

std::string_view library_lines() { return kept; }

int lost_library_lines() { return lost; }
