// Arbitrary bytes, cut at the first NUL, as an item name: the result and the
// two console lines must equal those of a plain model of the keyword rule.
#include "vekimager_utils.h"

#include <cstring>
#include <string>

#include "stdout_sink.h"

namespace {

struct ModelRow {
    const char *key;
    const char *kind;
    int32_t size;
};

const ModelRow kModel[] = {
    {"zsl", "chromatix_3a_parms_type", 96136},
    {"common", "chromatix_VFE_common_type", 56520},
    {"cpp", "chromatix_cpp_type", 44344},
    {"postproc", "chromatix_sw_postproc_type", 15340},
};
const ModelRow kFallback = {"", "chromatix_parms_type", 70460};

// A naive search, deliberately not strstr.
bool contains(const std::string &name, const std::string &key) {
    for (size_t start = 0; start + key.size() <= name.size(); ++start) {
        size_t i = 0;
        while (i < key.size() && name[start + i] == key[i])
            ++i;
        if (i == key.size())
            return true;
    }
    return false;
}

const ModelRow &model(const std::string &name) {
    for (const ModelRow &row : kModel)
        if (contains(name, row.key))
            return row;
    return kFallback;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The exact-size copy lets AddressSanitizer catch a read past the NUL.
    std::string name(reinterpret_cast<const char *>(data), size);
    name.resize(std::strlen(name.c_str()));
    char *text = new char[name.size() + 1];
    std::memcpy(text, name.c_str(), name.size() + 1);

    StdoutSink &sink = stdout_sink();
    sink.clear();
    const int32_t got = getsize(text);
    const std::string &out = sink.take();
    delete[] text;

    const ModelRow &row = model(name);
    const std::string want = std::string("getsize is ") + row.kind + "\n" +
                             "getsize size " + std::to_string(row.size) + " \n";
    if (out != want)
        report_mismatch("getsize console lines", want, out);
    if (got != row.size)
        report_mismatch("getsize result", std::to_string(row.size), std::to_string(got));
    return 0;
}
