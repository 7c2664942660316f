// Any 32-bit number: the 20 digest bytes must equal OpenSSL's SHA-1 of the
// prefix and the decimal text, the bytes after them must stay untouched, and
// nothing may reach stdout.
#include "vekimager_utils.h"

#include <cstring>
#include <string>

#include "models.h"
#include "stdout_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int32_t number = 0;
    std::memcpy(&number, data, size < 4 ? size : 4);
    const uint8_t fill = size > 4 ? data[4] : 0xA5;

    const std::string text = model::digest_text(number);
    const auto want = model::sha1(text);

    uint8_t buf[SHA_DIGEST_LENGTH + 12];
    std::memset(buf, fill, sizeof buf);
    StdoutSink &sink = stdout_sink();
    sink.clear();
    generateHash(number, buf);
    const std::string &out = sink.take();

    if (std::memcmp(buf, want.data(), want.size()) != 0)
        report_mismatch(text.c_str(), model::hex(want.data(), want.size()), model::hex(buf, want.size()));
    for (size_t i = want.size(); i < sizeof buf; ++i)
        if (buf[i] != fill)
            report_mismatch("generateHash wrote past 20 bytes", model::hex(&fill, 1), model::hex(&buf[i], 1));
    if (!out.empty())
        report_mismatch("generateHash stdout", "", out);
    return 0;
}
