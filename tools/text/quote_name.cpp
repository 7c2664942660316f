#include "quote_name.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// One character of the name in the current locale at AT, or a single byte
// that starts none (invalid, incomplete at the end, or a NUL). The name is
// read twice so (to decide, then to write) rather than kept: the memory a
// name takes is that of its quoted form alone, whatever its length.
struct Piece {
    size_t size;
    bool prints;
};

Piece piece_at(std::string_view name, size_t at, std::mbstate_t &state) {
    if (MB_CUR_MAX == 1)
        return {1, std::isprint(static_cast<unsigned char>(name[at])) != 0};
    wchar_t wide = 0;
    const size_t n = std::mbrtowc(&wide, name.data() + at, name.size() - at, &state);
    if (n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
        state = std::mbstate_t{};  // undefined after an error: start afresh at the next byte
        return {1, false};
    }
    return {n, std::iswprint(static_cast<wint_t>(wide)) != 0};
}

// Printing ASCII that a shell reads specially, and ':', which would blur the
// "NAME: reason" form of a message. C is never the NUL that strchr finds.
bool needs_quotes(char c, size_t offset, size_t name_size) {
    if (c == '#' || c == '~')
        return offset == 0;
    if (c == '{' || c == '}')
        return name_size == 1;
    return std::strchr(" !\"$&'()*:;<=>?[\\^`|", c) != nullptr;
}

// Printing ASCII that sha1sum writes between double quotes.
bool fits_double_quotes(char c, size_t offset) {
    if (c == '#' || c == '~')
        return offset == 0;
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" %'+,-./:@]_", c) != nullptr;
}

void append_escape(std::string &out, unsigned char byte) {
    static const char kLetters[] = "abtnvfr";  // \a (7) to \r (13)
    out += '\\';
    if (byte >= '\a' && byte <= '\r')
        out += kLetters[byte - '\a'];
    else
        out += {static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                static_cast<char>('0' + (byte & 7))};
}

}  // namespace

std::string shell_quoted(std::string_view name) {
    // mbrtowc sets EILSEQ on a byte that starts no character.
    struct KeepErrno {
        int saved = errno;
        ~KeepErrno() { errno = saved; }
    } keep_errno;
    bool quote = name.empty(), single_quote = false, double_quotes = true, last_prints = true;
    std::mbstate_t state{};
    for (size_t offset = 0; offset < name.size();) {
        const Piece p = piece_at(name, offset, state);
        last_prints = p.prints;
        if (!p.prints) {
            quote = true;
            double_quotes = false;
        } else if (p.size == 1 && name[offset] >= ' ' && name[offset] <= '~') {
            // The shell's rules are for ASCII's printing characters; what
            // else prints (DEL, say, where the locale prints it) is as a
            // character beyond ASCII, as in sha1sum.
            const char c = name[offset];
            quote = quote || needs_quotes(c, offset, name.size());
            double_quotes = double_quotes && fits_double_quotes(c, offset);
            single_quote = single_quote || c == '\'';
        }
        offset += p.size;
    }
    if (!quote)
        return std::string(name);
    if (single_quote && double_quotes)
        return '"' + std::string(name) + '"';

    std::string out;
    out.reserve(name.size() + 2);
    out += '\'';
    // sha1sum's slip (see the header): it begins where its first look at the
    // name ended, inside a $'...' run when the last character did not print.
    bool in_escapes = single_quote && !last_prints;
    state = std::mbstate_t{};
    for (size_t offset = 0; offset < name.size();) {
        const Piece p = piece_at(name, offset, state);
        if (!p.prints) {
            if (!in_escapes)
                out += "'$'";
            in_escapes = true;
            for (size_t i = 0; i < p.size; ++i)
                append_escape(out, static_cast<unsigned char>(name[offset + i]));
        } else if (name[offset] == '\'') {
            out += "'\\''";  // also closes a $'...' run
            in_escapes = false;
        } else {
            if (in_escapes)
                out += "''";
            in_escapes = false;
            out.append(name, offset, p.size);
        }
        offset += p.size;
    }
    out += '\'';
    return out;
}
