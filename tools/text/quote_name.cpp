#include "quote_name.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// One character of the name in the current locale, or a single byte that
// starts none (invalid, incomplete at the end, or a NUL).
struct Piece {
    size_t offset;
    size_t size;
    bool prints;
};

std::vector<Piece> split_characters(std::string_view name) {
    std::vector<Piece> pieces;
    const bool single_byte = MB_CUR_MAX == 1;
    std::mbstate_t state{};
    for (size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        size_t size = 1;
        bool prints = false;
        if (single_byte) {
            prints = std::isprint(byte) != 0;
        } else {
            wchar_t wide = 0;
            const size_t n = std::mbrtowc(&wide, name.data() + i, name.size() - i, &state);
            if (n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
                state = std::mbstate_t{};  // undefined after an error: start afresh at the next byte
            } else {
                size = n;
                prints = std::iswprint(static_cast<wint_t>(wide)) != 0;
            }
        }
        pieces.push_back({i, size, prints});
        i += size;
    }
    return pieces;
}

// Printing ASCII that a shell reads specially, and ':', which would blur the
// "NAME: reason" form of a message.
bool needs_quotes(char c, size_t offset, size_t name_size) {
    switch (c) {
    case ' ': case '!': case '"': case '$': case '&': case '\'': case '(': case ')':
    case '*': case ':': case ';': case '<': case '=': case '>': case '?': case '[':
    case '\\': case '^': case '`': case '|':
        return true;
    case '#': case '~': return offset == 0;
    case '{': case '}': return name_size == 1;
    default: return false;
    }
}

// Printing ASCII that sha1sum writes between double quotes.
bool fits_double_quotes(char c, size_t offset) {
    if (std::isalnum(static_cast<unsigned char>(c)))
        return true;
    switch (c) {
    case ' ': case '%': case '\'': case '+': case ',': case '-': case '.': case '/':
    case ':': case '@': case ']': case '_':
        return true;
    case '#': case '~': return offset == 0;
    default: return false;
    }
}

void append_escape(std::string &out, unsigned char byte) {
    static const char kLetters[] = "abtnvfr";  // \a (7) to \r (13)
    out += '\\';
    if (byte >= '\a' && byte <= '\r') {
        out += kLetters[byte - '\a'];
    } else {
        out += static_cast<char>('0' + (byte >> 6));
        out += static_cast<char>('0' + ((byte >> 3) & 7));
        out += static_cast<char>('0' + (byte & 7));
    }
}

}  // namespace

std::string quote_name(std::string_view name) {
    // mbrtowc sets EILSEQ on a byte that starts no character.
    struct KeepErrno {
        int saved = errno;
        ~KeepErrno() { errno = saved; }
    } keep_errno;
    const std::vector<Piece> pieces = split_characters(name);
    bool quote = name.empty(), single_quote = false, double_quotes = true;
    for (const Piece &p : pieces) {
        if (!p.prints) {
            quote = true;
            double_quotes = false;
        } else if (p.size == 1 && static_cast<unsigned char>(name[p.offset]) < 0x80) {
            const char c = name[p.offset];
            quote = quote || needs_quotes(c, p.offset, name.size());
            double_quotes = double_quotes && fits_double_quotes(c, p.offset);
            single_quote = single_quote || c == '\'';
        }
    }
    if (!quote)
        return std::string(name);
    if (single_quote && double_quotes)
        return '"' + std::string(name) + '"';

    std::string out = "'";
    // sha1sum's slip (see the header): it begins where its first look at the
    // name ended, inside a $'...' run when the last character did not print.
    bool in_escapes = single_quote && !pieces.back().prints;
    for (const Piece &p : pieces) {
        if (!p.prints) {
            if (!in_escapes)
                out += "'$'";
            in_escapes = true;
            for (size_t i = 0; i < p.size; ++i)
                append_escape(out, static_cast<unsigned char>(name[p.offset + i]));
        } else if (name[p.offset] == '\'') {
            out += "'\\''";  // also closes a $'...' run
            in_escapes = false;
        } else {
            if (in_escapes)
                out += "''";
            in_escapes = false;
            out.append(name, p.offset, p.size);
        }
    }
    out += '\'';
    return out;
}
