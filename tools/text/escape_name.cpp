#include "escape_name.h"

bool name_needs_escape(std::string_view name) {
    // A byte at a time: find_first_of searches the name once per byte sought.
    for (const char c : name)
        if (c == '\\' || c == '\n' || c == '\r')
            return true;
    return false;
}

void append_escaped(std::string &out, std::string_view name) {
    for (const char c : name) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

std::string escape_name(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    append_escaped(out, name);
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

std::string shown(std::string_view name) {
    std::string out;
    static const char kHex[] = "0123456789abcdef";
    for (const char c : escape_name(name)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            const char code[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
            out.append(code, sizeof code);
        } else {
            out += c;
        }
    }
    return out;
}
