// size: the library's two lines per name, or "SIZE  KIND  NAME" with --brief.
#include "vekimager_utils.h"

#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "escape_name.h"
#include "items.h"
#include "library_lines.h"
#include "messages.h"
#include "output.h"

namespace {

// The kind in the library's two lines, "getsize is KIND\n" and
// "getsize size SIZE \n" for the SIZE it returned; nothing for other lines.
std::optional<std::string_view> kind_in(std::string_view lines, int32_t size) {
    constexpr std::string_view kKindLine = "getsize is ";
    const size_t end = lines.find('\n');
    if (lines.substr(0, kKindLine.size()) != kKindLine || end == std::string_view::npos || end == kKindLine.size() ||
        lines.substr(end + 1) != "getsize size " + std::to_string(size) + " \n")
        return std::nullopt;
    return lines.substr(kKindLine.size(), end - kKindLine.size());
}

}  // namespace

int run_size(const Command &command) {
    return for_each_operand(command.operands, item_in_message, kDashIsLines, [&](std::string_view name) {
        // The library would read only up to the NUL, another name than the
        // one given, and the name could not be shown on one line.
        if (name.find('\0') != std::string_view::npos) {
            complain(item_in_message(name), "name holds a NUL byte");
            return false;
        }
        const std::string terminated(name);
        drop_library_lines();
        const int32_t size = getsize(terminated.c_str());
        if (lost_library_lines() != 0) {
            complain(item_in_message(name), reason(lost_library_lines()));
            return false;
        }
        const std::string_view lines = library_lines();
        if (!command.has(kBrief)) {
            put(lines);
            return true;
        }
        const std::optional<std::string_view> kind = kind_in(lines, size);
        if (!kind) {
            complain(item_in_message(name), "unexpected lines from the library: " + item_in_message(lines));
            return false;
        }
        const std::string head = std::to_string(size) + "  " + std::string(*kind) + "  ";
        put(name_needs_escape(name) ? "\\" + head + escape_name(name) + '\n' : head + std::string(name) + '\n');
        return true;
    });
}
