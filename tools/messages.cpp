#include "messages.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "output.h"
#include "program.h"
#include "quote_name.h"

namespace {

// Once, at the first name or reason a message shows. errno is kept:
// setlocale may leave it set by a locale file it did not find, and a
// message may read its reason after making its name.
void use_locale() {
    const int error = errno;
    [[maybe_unused]] static const bool set = (std::setlocale(LC_CTYPE, ""), std::setlocale(LC_MESSAGES, ""), true);
    errno = error;
}

}  // namespace

void complain(std::string_view text) {
    before_message();
    std::fprintf(stderr, "%s: %.*s\n", kProgram, static_cast<int>(text.size()), text.data());
}

void complain(std::string_view item, std::string_view reason) {
    before_message();
    std::fprintf(stderr, "%s: %.*s: %.*s\n", kProgram, static_cast<int>(item.size()), item.data(),
                 static_cast<int>(reason.size()), reason.data());
}

std::string file_in_message(std::string_view name) {
    use_locale();
    return shell_quoted(name);
}

const char *reason(int error) {
    use_locale();
    return std::strerror(error);
}
