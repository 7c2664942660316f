#include "quote_name.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

// One character of the name in the current locale, or a single byte that
// starts none (invalid, incomplete at the end, or a NUL).
struct Piece {
    size_t size;
    bool prints;
};

// The pieces of a name one after the other, read twice (to decide, then to
// write) rather than kept: the memory a name takes is that of its quoted
// form alone, whatever its length.
class Pieces {
public:
    explicit Pieces(std::string_view name) : name_(name) {}
    bool done() const { return at_ == name_.size(); }
    size_t offset() const { return at_; }
    Piece next() {
        const auto byte = static_cast<unsigned char>(name_[at_]);
        Piece piece{1, false};
        if (single_byte_) {
            piece.prints = std::isprint(byte) != 0;
        } else {
            wchar_t wide = 0;
            const size_t n = std::mbrtowc(&wide, name_.data() + at_, name_.size() - at_, &state_);
            if (n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
                state_ = std::mbstate_t{};  // undefined after an error: start afresh at the next byte
            } else {
                piece = {n, std::iswprint(static_cast<wint_t>(wide)) != 0};
            }
        }
        at_ += piece.size;
        return piece;
    }

private:
    std::string_view name_;
    const bool single_byte_ = MB_CUR_MAX == 1;
    std::mbstate_t state_{};
    size_t at_ = 0;
};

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
    bool quote = name.empty(), single_quote = false, double_quotes = true, last_prints = true;
    for (Pieces pieces(name); !pieces.done();) {
        const size_t offset = pieces.offset();
        const Piece p = pieces.next();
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
    for (Pieces pieces(name); !pieces.done();) {
        const size_t offset = pieces.offset();
        const Piece p = pieces.next();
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
    }
    out += '\'';
    return out;
}
