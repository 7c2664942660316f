// Arbitrary bytes as a name: its escaped form holds no raw line feed or
// carriage return and no lone backslash, and unescapes to the name. The same
// bytes read as an escaped text are accepted exactly when they hold no lone
// backslash and no raw line feed or carriage return (nothing escape_name
// writes holds one), and then escape back to themselves.
#include <optional>
#include <string>
#include <string_view>

#include "escape_name.h"
#include "exact_copy.h"
#include "stdout_sink.h"

namespace {

// True when every backslash of TEXT starts "\\", "\n" or "\r".
bool no_lone_backslash(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\')
            continue;
        if (i + 1 == text.size() || (text[i + 1] != '\\' && text[i + 1] != 'n' && text[i + 1] != 'r'))
            return false;
        ++i;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const ExactCopy copy(data, size);
    const std::string_view name = copy.text();

    const std::string escaped = escape_name(name);
    if (escaped.find_first_of("\n\r") != std::string::npos)
        report_mismatch("raw line feed or carriage return in the escaped form", "", escaped);
    if (!no_lone_backslash(escaped))
        report_mismatch("lone backslash in the escaped form", "", escaped);
    const std::optional<std::string> back = unescape_name(escaped);
    if (!back || *back != name)
        report_mismatch("unescape_name(escape_name(x))", std::string(name), back ? *back : "(rejected)");
    if (name_needs_escape(name) != (escaped != name))
        report_mismatch("name_needs_escape", escaped != name ? "true" : "false",
                        name_needs_escape(name) ? "true" : "false");

    const bool escaped_form = no_lone_backslash(name) && name.find_first_of("\n\r") == std::string_view::npos;
    const std::optional<std::string> plain = unescape_name(name);
    if (plain.has_value() != escaped_form)
        report_mismatch("unescape_name acceptance", escaped_form ? "accepted" : "rejected",
                        plain ? "accepted" : "rejected");
    if (plain && escape_name(*plain) != name)
        report_mismatch("escape_name(unescape_name(x))", std::string(name), escape_name(*plain));
    return 0;
}
