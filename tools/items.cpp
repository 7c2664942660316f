#include "items.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "line_reader.h"
#include "program.h"

bool guard_item(Output &out, std::string_view item, std::string (*named)(std::string_view),
                const std::function<bool()> &each) {
    try {
        return each();
    } catch (const std::bad_alloc &) {
        complain(out, named(item), std::strerror(ENOMEM));
    } catch (const std::exception &e) {
        complain(out, named(item), e.what());
    }
    return false;
}

namespace {

// "WHERE: N: REASON" for a line lost to memory, built on the stack: there
// may be no heap left for it.
void complain_lost(Output &out, std::string_view where, unsigned long number, int error) {
    char text[128];
    std::snprintf(text, sizeof text, "%lu: %s", number, std::strerror(error));
    complain(out, where, text);
}

}  // namespace

int for_each_line(Output &out, std::FILE *in, std::string_view where, bool &lines_lost,
                   const std::function<void(std::string_view, unsigned long)> &each) {
    LineReader lines(in);
    std::string_view line;
    for (unsigned long number = 1;; ++number) {
        const LineReader::Got got = lines.next(line);
        if (got == LineReader::Got::end)
            break;
        if (got == LineReader::Got::too_long) {
            complain_lost(out, where, number, lines.error());
            lines_lost = true;
            continue;
        }
        // A line the reader holds but memory cannot take a copy of (or a
        // message quoting it) is lost the same way; the next lines still come.
        try {
            each(line, number);
        } catch (const std::bad_alloc &) {
            complain_lost(out, where, number, ENOMEM);
            lines_lost = true;
        }
    }
    return lines.error();
}

int for_each_item(Output &out, const std::vector<std::string> &args,
                  const std::function<bool(std::string_view)> &each) {
    int status = 0;
    for (const std::string &arg : args) {
        if (arg != "-") {
            if (!guard_item(out, arg, shown, [&] { return each(arg); }))
                status = kExitItemFailed;
            out.end_item();
            continue;
        }
        const bool read = guard_item(out, "-", shown, [&] {
            bool lines_lost = false;
            const int error = for_each_line(out, stdin, "-", lines_lost, [&](std::string_view line, unsigned long) {
                if (!guard_item(out, line, shown, [&] { return each(line); }))
                    status = kExitItemFailed;
                out.end_item();
            });
            if (lines_lost)
                status = kExitItemFailed;
            if (error != 0)
                complain(out, "-", std::strerror(error));
            return error == 0;
        });
        if (!read)
            status = kExitItemFailed;
    }
    return status;
}
