#include "library_lines.h"

#include <cstdio>

namespace {

char *text = nullptr;
size_t size = 0;
size_t taken = 0;  // what the last take reached
// Rewinding costs more than a call's lines: the stream is rewound once
// half of its first buffer (BUFSIZ) is used, so that no print grows it.
constexpr size_t kRewindAt = BUFSIZ / 2;

}  // namespace

bool capture_library_lines() {
    std::FILE *memory = ::open_memstream(&text, &size);
    if (memory == nullptr)
        return false;
    stdout = memory;
    return true;
}

std::string_view library_lines() {
    ::fflush_unlocked(stdout);  // one thread: no lock to take
    const std::string_view lines(text + taken, size - taken);
    taken = size;
    if (size >= kRewindAt) {
        std::rewind(stdout);
        taken = 0;
    }
    return lines;
}
