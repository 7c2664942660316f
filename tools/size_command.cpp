// size: the library's two lines per name, or "SIZE  KIND  NAME" with --brief.
#include "vekimager_utils.h"

#include <string>

#include "commands.h"
#include "escape_name.h"
#include "items.h"
#include "library_lines.h"
#include "messages.h"
#include "output.h"

namespace {

// The library's kinds by the size it returns for them (each size is unique).
const char *kind_of(int32_t size) {
    switch (size) {
    case 96136: return "chromatix_3a_parms_type";
    case 56520: return "chromatix_VFE_common_type";
    case 44344: return "chromatix_cpp_type";
    case 15340: return "chromatix_sw_postproc_type";
    case 70460: return "chromatix_parms_type";
    default: return nullptr;
    }
}

}  // namespace

int run_size(const Command &command) {
    return for_each_operand(command.operands, quoted, kDashIsLines, [&](std::string_view name) {
        // The library would read only up to the NUL, another name than the
        // one given, and the name could not be shown on one line.
        if (name.find('\0') != std::string_view::npos) {
            complain(quoted(name), "name holds a NUL byte");
            return false;
        }
        const std::string terminated(name);
        drop_library_lines();
        const int32_t size = getsize(terminated.c_str());
        if (lost_library_lines() != 0) {
            complain(quoted(name), reason(lost_library_lines()));
            return false;
        }
        const std::string_view lines = library_lines();
        if (!command.has(kBrief)) {
            put(lines);
            return true;
        }
        const char *kind = kind_of(size);
        if (kind == nullptr) {
            complain(quoted(name), "unknown size " + std::to_string(size));
            return false;
        }
        const std::string head = std::to_string(size) + "  " + kind + "  ";
        put(name_needs_escape(name) ? "\\" + head + escape_name(name) + '\n' : head + std::string(name) + '\n');
        return true;
    });
}
