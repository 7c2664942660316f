// Arbitrary bytes as a name, quoted under C (first byte anything but 'u') or
// C.UTF-8 (first byte 'u'). Every character of the quoted form prints in that
// locale (only printable ASCII under C), and a plain model of how a shell
// reads one word gives the name back: unchanged only when no byte of it is
// one a shell or a "NAME: reason" message reads specially, "..." only around
// a single quote. The one exception is sha1sum's slip (quote_name.h): with a
// single quote in the name and a non-printing character first and last, the
// leading non-printing run reads back as its escapes' text.
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>

#include "exact_copy.h"
#include "quote_name.h"
#include "stdout_sink.h"

namespace {

locale_t make_locale(const char *name) {
    const locale_t locale = ::newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr) {
        std::fprintf(stderr, "no %s locale\n", name);
        std::abort();
    }
    return locale;
}

// The length of the character at the start of TEXT, or 0 for a byte that
// does not start a printing one, in the thread's locale.
size_t printing_character(std::string_view text) {
    wchar_t wide = 0;
    std::mbstate_t state{};
    const size_t n = std::mbrtowc(&wide, text.data(), text.size(), &state);
    if (n == 0 || n > text.size() || !std::iswprint(static_cast<wint_t>(wide)))
        return 0;
    return n;
}

// What the quoting writes for a byte that does not print.
std::string escape_text(unsigned char byte) {
    const char *const kLetters[] = {"\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
    if (byte >= 7 && byte <= 13)
        return kLetters[byte - 7];
    char octal[5];
    std::snprintf(octal, sizeof octal, "\\%03o", byte);
    return octal;
}

bool bare_word_byte(char c, size_t offset, size_t word_size) {
    if (std::string_view(" !\"$&'()*:;<=>?[\\^`|").find(c) != std::string_view::npos)
        return false;
    if ((c == '#' || c == '~') && offset == 0)
        return false;
    if ((c == '{' || c == '}') && word_size == 1)
        return false;
    return true;
}

// One shell word as a shell reads it: bare bytes, '...', "..." without
// \ $ ` " or !, \' and $'...' with the escapes above. Nothing for anything
// else, or for a byte a bare word must not hold.
std::optional<std::string> read_word(std::string_view word) {
    if (word.empty())
        return std::nullopt;
    if (word.front() != '\'' && word.front() != '"' && word.front() != '$' && word.front() != '\\') {
        for (size_t i = 0; i < word.size(); ++i)
            if (!bare_word_byte(word[i], i, word.size()))
                return std::nullopt;
        return std::string(word);
    }
    if (word.front() == '"') {
        if (word.size() < 2 || word.back() != '"')
            return std::nullopt;
        const std::string_view inside = word.substr(1, word.size() - 2);
        if (inside.find_first_of("\\$`\"!") != std::string_view::npos)
            return std::nullopt;
        return std::string(inside);
    }
    std::string out;
    for (size_t i = 0; i < word.size();) {
        if (word.compare(i, 2, "\\'") == 0) {
            out += '\'';
            i += 2;
        } else if (word[i] == '\'') {
            const size_t end = word.find('\'', i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            out.append(word, i + 1, end - i - 1);
            i = end + 1;
        } else if (word.compare(i, 2, "$'") == 0) {
            for (i += 2; i < word.size() && word[i] != '\''; ++i) {
                if (word[i] != '\\') {
                    out += word[i];
                    continue;
                }
                const std::string_view letters = "abtnvfr";
                if (i + 1 < word.size() && letters.find(word[i + 1]) != std::string_view::npos) {
                    out += static_cast<char>(7 + letters.find(word[++i]));
                } else if (i + 3 < word.size() && word[i + 1] >= '0' && word[i + 1] <= '3' &&
                           word[i + 2] >= '0' && word[i + 2] <= '7' && word[i + 3] >= '0' && word[i + 3] <= '7') {
                    out += static_cast<char>((word[i + 1] - '0') * 64 + (word[i + 2] - '0') * 8 + (word[i + 3] - '0'));
                    i += 3;
                } else {
                    return std::nullopt;
                }
            }
            if (i == word.size())
                return std::nullopt;
            ++i;
        } else {
            return std::nullopt;  // shell_quoted writes nothing else outside quotes
        }
    }
    return out;
}

// The name with its leading run of bytes that do not print as their escapes'
// text.
std::string slip_reading(std::string_view name) {
    std::string out;
    size_t i = 0;
    for (; i < name.size() && printing_character(name.substr(i)) == 0; ++i)
        out += escape_text(static_cast<unsigned char>(name[i]));
    return out + std::string(name.substr(i));
}

bool ends_without_printing(std::string_view name) {
    bool last_prints = false;
    for (size_t i = 0; i < name.size();) {
        const size_t n = printing_character(name.substr(i));
        last_prints = n > 0;
        i += n > 0 ? n : 1;
    }
    return !name.empty() && !last_prints;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const locale_t c_locale = make_locale("C");
    static const locale_t utf8_locale = make_locale("C.UTF-8");
    const ExactCopy copy(data, size);
    std::string_view name = copy.text();
    const bool utf8 = !name.empty() && name.front() == 'u';
    if (!name.empty())
        name.remove_prefix(1);
    ::uselocale(utf8 ? utf8_locale : c_locale);

    const std::string quoted = shell_quoted(name);
    bool bare = !name.empty();
    for (size_t i = 0; bare && i < name.size(); ++i)
        bare = bare_word_byte(name[i], i, name.size());
    for (size_t i = 0; bare && i < name.size();) {
        const size_t n = printing_character(name.substr(i));
        bare = n > 0 && (utf8 || static_cast<unsigned char>(name[i]) < 0x80);
        i += n;
    }
    if (bare && quoted != name)
        report_mismatch("a name that needs no quotes", std::string(name), quoted);
    for (size_t i = 0; i < quoted.size();) {
        const size_t n = printing_character(std::string_view(quoted).substr(i));
        if (n == 0 || (!utf8 && static_cast<unsigned char>(quoted[i]) >= 0x80))
            report_mismatch("a printing quoted form", "", quoted);
        i += n;
    }

    const bool slip = name.find('\'') != std::string_view::npos && printing_character(name) == 0 &&
                      ends_without_printing(name);
    const std::string want = slip ? slip_reading(name) : std::string(name);
    const std::optional<std::string> read = read_word(quoted);
    if (!read || *read != want)
        report_mismatch(slip ? "the slip's reading" : "the name read back", want, read ? *read : "(not one word)");
    if (quoted.front() == '"' && name.find('\'') == std::string_view::npos)
        report_mismatch("double quotes only around a single quote", std::string(name), quoted);
    ::uselocale(LC_GLOBAL_LOCALE);
    return 0;
}
