#include "library_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pthread.h>

namespace {

// A thread's lines: in SMALL until they outgrow it. Trivially destructible,
// so that no thread registers a destructor for it, which needs memory that
// may not be there: a key frees what a thread allocated when it ends.
struct Kept {
    char small[256];
    char *large = nullptr;
    size_t size = 0;
    size_t capacity = sizeof small;
    int lost = 0;

    char *data() { return large != nullptr ? large : small; }
};

thread_local Kept kept;
pthread_key_t freeing;

void free_kept(void *thread_kept) { std::free(static_cast<Kept *>(thread_kept)->large); }

// A stream's write cannot fail the print for a line it cannot keep (printf
// would report it to the library, which does not look): the loss is noted
// and the write is taken whole.
ssize_t keep(void *, const char *data, size_t size) {
    if (size > kept.capacity - kept.size) {
        const size_t capacity = std::max(2 * kept.capacity, kept.size + size);
        char *grown = static_cast<char *>(std::realloc(kept.large, capacity));
        if (grown == nullptr) {
            kept.lost = ENOMEM;
            return static_cast<ssize_t>(size);
        }
        if (kept.large == nullptr) {
            std::memcpy(grown, kept.small, kept.size);
            ::pthread_setspecific(freeing, &kept);
        }
        kept.large = grown;
        kept.capacity = capacity;
    }
    std::memcpy(kept.data() + kept.size, data, size);
    kept.size += size;
    return static_cast<ssize_t>(size);
}

}  // namespace

bool capture_library_lines() {
    // The tool's one key: the process's keys (PTHREAD_KEYS_MAX) cannot run out.
    ::pthread_key_create(&freeing, free_kept);
    std::FILE *stream = ::fopencookie(nullptr, "w", {nullptr, keep, nullptr, nullptr});
    // Unbuffered, so that each print is written by the thread that made it,
    // while it holds the stream's lock.
    if (stream == nullptr || std::setvbuf(stream, nullptr, _IONBF, 0) != 0)
        return false;
    stdout = stream;
    return true;
}

void drop_library_lines() {
    kept.size = 0;
    kept.lost = 0;
}

std::string_view library_lines() { return {kept.data(), kept.size}; }

int lost_library_lines() { return kept.lost; }
