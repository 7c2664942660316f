#include "items.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#include "line_end.h"
#include "messages.h"
#include "output.h"
#include "program.h"

namespace {

// getline could not hold the line, and kept what it read of it or nothing:
// the rest goes too. False when there was no line left.
bool skip_line(std::FILE *in) {
    std::clearerr(in);
    errno = 0;
    int c;
    bool any = false;
    while ((c = getc_unlocked(in)) != EOF && c != '\n')
        any = true;
    return c == '\n' || any;
}

// getline's buffer, freed however the lines end (a write error throws).
struct LineBuffer {
    char *data = nullptr;
    size_t capacity = 0;
    ~LineBuffer() { std::free(data); }
};

}  // namespace

void complain_line(std::string_view where, unsigned long number, int error) {
    char text[128];
    std::snprintf(text, sizeof text, "%lu: %s", number, reason(error));
    complain(where, text);
}

const std::vector<std::string_view> &operands_or_dash(const std::vector<std::string_view> &operands) {
    static const std::vector<std::string_view> dash{"-"};
    return operands.empty() ? dash : operands;
}

bool run_item(const std::function<std::string()> &item_name, const std::function<bool()> &each) {
    bool ok = false;
    try {
        ok = each();
    } catch (const std::bad_alloc &) {
        complain(item_name(), reason(ENOMEM));
    }
    end_item();
    return ok;
}

int for_each_line(std::FILE *in, std::string_view where, bool &failed,
                  const std::function<bool(std::string_view, unsigned long)> &each) {
    // Standard input that failed a read for one "-" is read again for the next.
    if (std::ferror(in))
        std::clearerr(in);
    LineBuffer buffer;
    int error = 0;
    for (unsigned long number = 1;; ++number) {
        errno = 0;
        const ssize_t n = ::getline(&buffer.data, &buffer.capacity, in);
        if (n < 0 && errno == ENOMEM) {
            std::free(buffer.data);  // the memory the long line held
            buffer.data = nullptr;
            buffer.capacity = 0;
            if (skip_line(in) && !std::ferror(in)) {
                complain_line(where, number, ENOMEM);
                failed = true;
                continue;
            }
        }
        if (n < 0) {
            error = std::ferror(in) ? errno : 0;
            break;
        }
        // A read that failed after a last line without its line feed: getline
        // returns the line, and the next call would return -1 with no errno.
        const int read_error = std::ferror(in) ? errno : 0;
        std::string_view line(buffer.data, static_cast<size_t>(n));
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        try {
            failed |= !each(line, number);
        } catch (const std::bad_alloc &) {
            complain_line(where, number, ENOMEM);
            failed = true;
        }
        end_item();
        if (read_error != 0)
            return read_error;
    }
    return error;
}

int for_each_operand(const std::vector<std::string_view> &operands, std::string (*name_in_message)(std::string_view),
                     bool dash_is_lines, const std::function<bool(std::string_view)> &each) {
    bool failed = false;
    for (const std::string_view operand : operands_or_dash(operands)) {
        if (!dash_is_lines || operand != "-") {
            failed |= !run_item([&] { return name_in_message(operand); }, [&] { return each(operand); });
            continue;
        }
        const int error = for_each_line(stdin, "-", failed, [&](std::string_view line, unsigned long) {
            return each(line_text(line));
        });
        if (error != 0) {
            complain("-", reason(error));
            failed = true;
        }
    }
    return failed ? kExitItemFailed : 0;
}
