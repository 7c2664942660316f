#include "export.h"

#include <cstdio>
#include <cstring>

namespace {

enum class Kind { ThreeA, VfeCommon, Cpp, SwPostproc, Parms };

struct Row {
    const char *key;  // nullptr on the fallback row
    Kind kind;
    int32_t size;
};

// Tested in this order; the first key found wins, wherever it stands.
constexpr Row kRows[] = {
    {"zsl", Kind::ThreeA, 96136},
    {"common", Kind::VfeCommon, 56520},
    {"cpp", Kind::Cpp, 44344},
    {"postproc", Kind::SwPostproc, 15340},
    {nullptr, Kind::Parms, 70460},
};

const Row &select_row(const char *name) {
    const Row *row = kRows;
    while (row->key != nullptr && std::strstr(name, row->key) == nullptr)
        ++row;
    return *row;
}

// Each kind has its own literal format: the compiler checks every one, and
// printf copies the kind's name with the rest of the format instead of
// formatting it as a second argument.
void print_kind_line(Kind kind) {
    constexpr const char *kFunction = "getsize";
    switch (kind) {
    case Kind::ThreeA:
        std::printf("%s is chromatix_3a_parms_type\n", kFunction);
        return;
    case Kind::VfeCommon:
        std::printf("%s is chromatix_VFE_common_type\n", kFunction);
        return;
    case Kind::Cpp:
        std::printf("%s is chromatix_cpp_type\n", kFunction);
        return;
    case Kind::SwPostproc:
        std::printf("%s is chromatix_sw_postproc_type\n", kFunction);
        return;
    case Kind::Parms:
        std::printf("%s is chromatix_parms_type\n", kFunction);
        return;
    }
}

}  // namespace

int32_t getsize(const char *name) {
    const Row &row = select_row(name);
    print_kind_line(row.kind);
    std::printf("%s size %d \n", "getsize", static_cast<int>(row.size));
    return row.size;
}
