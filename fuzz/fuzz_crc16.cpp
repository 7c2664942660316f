// The first four input bytes choose a signed count, the rest are the block.
// A count of zero or more is cut to the block's length; a negative count goes
// with a null or an unreadable pointer. Result and line must equal those of
// a bit-at-a-time CRC-16/ARC model.
#include "vekimager_utils.h"

#include <cstring>
#include <string>

#include <sys/mman.h>

#include "models.h"
#include "stdout_sink.h"

namespace {

const uint8_t *unreadable;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    void *page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        std::abort();
    unreadable = static_cast<const uint8_t *>(page);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int32_t raw = 0;
    std::memcpy(&raw, data, size < 4 ? size : 4);
    const uint8_t *block = size > 4 ? data + 4 : data + size;
    const size_t available = size > 4 ? size - 4 : 0;

    const uint8_t *ptr;
    int32_t count;
    uint16_t want;
    if (raw >= 0) {
        // The block ends where libFuzzer's exact-size allocation ends.
        count = static_cast<int32_t>(static_cast<size_t>(raw) % (available + 1));
        ptr = block + available - static_cast<size_t>(count);
        want = model::crc16_arc(ptr, static_cast<size_t>(count));
    } else {
        count = raw;
        ptr = (raw & 1) ? unreadable : nullptr;
        want = 0;
    }

    StdoutSink &sink = stdout_sink();
    sink.clear();
    const uint16_t got = getCRC16(ptr, count);
    const std::string &out = sink.take();

    const std::string line = "\ncrc is " + std::to_string(want) + "\n";
    if (out != line)
        report_mismatch("getCRC16 console line", line, out);
    if (got != want)
        report_mismatch("getCRC16 result", std::to_string(want), std::to_string(got));
    return 0;
}
