#include "escape_name.h"

#include <algorithm>

namespace {

bool is_escaped(char c) { return c == '\\' || c == '\n' || c == '\r'; }

}  // namespace

bool name_needs_escape(std::string_view name) {
    // A byte at a time: find_first_of searches the name once per byte sought.
    return std::any_of(name.begin(), name.end(), is_escaped);
}

char *escape_name_to(std::string_view name, char *to) {
    for (const char c : name) {
        if (is_escaped(c)) {
            *to++ = '\\';
            *to++ = c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
        } else {
            *to++ = c;
        }
    }
    return to;
}

size_t escaped_size(std::string_view name) {
    return name.size() + static_cast<size_t>(std::count_if(name.begin(), name.end(), is_escaped));
}

std::string escape_name(std::string_view name) {
    // Its own size exactly: a long name costs its length once more, no more.
    std::string out(escaped_size(name), '\0');
    escape_name_to(name, out.data());
    return out;
}

std::optional<std::string> unescape_name(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        // escape_name never leaves one raw: not an escaped form.
        if (escaped[i] == '\n' || escaped[i] == '\r')
            return std::nullopt;
        if (escaped[i] != '\\') {
            out += escaped[i];
            continue;
        }
        if (++i == escaped.size())
            return std::nullopt;
        switch (escaped[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::string item_in_message(std::string_view name) {
    const std::string escaped = escape_name(name);
    std::string out;
    // The name's own length, quoted: a long line of `-` shown costs it once.
    out.reserve(escaped.size() + 2);
    out += '"';
    static const char kHex[] = "0123456789abcdef";
    for (const char c : escaped) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        else
            out += c;
    }
    out += '"';
    return out;
}
