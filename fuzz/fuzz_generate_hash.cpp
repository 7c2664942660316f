// Any 32-bit number: the 20 digest bytes must equal OpenSSL's SHA-1 of the
// prefix and the decimal text, the bytes after them must stay untouched, and
// nothing may reach stdout.
#include "vekimager_utils.h"

#include <openssl/sha.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "stdout_sink.h"

namespace {

std::string hex(const uint8_t *bytes, size_t n) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

StdoutSink *sink;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    sink = new StdoutSink;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int32_t number = 0;
    std::memcpy(&number, data, size < 4 ? size : 4);
    const uint8_t fill = size > 4 ? data[4] : 0xA5;

    char text[32];
    const int len = std::snprintf(text, sizeof text, "vkim%d", static_cast<int>(number));
    uint8_t want[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char *>(text), static_cast<size_t>(len), want);

    uint8_t buf[SHA_DIGEST_LENGTH + 12];
    std::memset(buf, fill, sizeof buf);
    sink->clear();
    generateHash(number, buf);
    const std::string &out = sink->take();

    if (std::memcmp(buf, want, sizeof want) != 0)
        report_mismatch(text, hex(want, sizeof want), hex(buf, sizeof want));
    for (size_t i = sizeof want; i < sizeof buf; ++i)
        if (buf[i] != fill)
            report_mismatch("generateHash wrote past 20 bytes", hex(&fill, 1), hex(&buf[i], 1));
    if (!out.empty())
        report_mismatch("generateHash stdout", "", out);
    return 0;
}
