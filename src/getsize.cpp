#include "export.h"

#include <cstdio>
#include <cstring>

namespace {

struct Row {
    const char *key;  // nullptr on the fallback row
    const char *kind;
    int32_t size;
};

// Tested in this order; the first key found wins, wherever it stands.
constexpr Row kRows[] = {
    {"zsl", "chromatix_3a_parms_type", 96136},
    {"common", "chromatix_VFE_common_type", 56520},
    {"cpp", "chromatix_cpp_type", 44344},
    {"postproc", "chromatix_sw_postproc_type", 15340},
    {nullptr, "chromatix_parms_type", 70460},
};

const Row &select_row(const char *name) {
    const Row *row = kRows;
    while (row->key != nullptr && std::strstr(name, row->key) == nullptr)
        ++row;
    return *row;
}

}  // namespace

int32_t getsize(const char *name) {
    const Row &row = select_row(name);
    std::printf("%s is %s\n", "getsize", row.kind);
    std::printf("%s size %d \n", "getsize", static_cast<int>(row.size));
    return row.size;
}
