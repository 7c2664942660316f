// Running items one at a time, each failing alone.
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "commands.h"
#include "line_reader.h"

bool guard_item(Output &out, std::string_view item, const std::function<bool()> &each) {
    try {
        return each();
    } catch (const std::bad_alloc &) {
        complain(out, shown(item), std::strerror(ENOMEM));
    } catch (const std::exception &e) {
        complain(out, shown(item), e.what());
    }
    return false;
}

int for_each_item(Output &out, const std::vector<std::string> &args,
                  const std::function<bool(std::string_view)> &each) {
    int status = 0;
    for (const std::string &arg : args) {
        if (arg != "-") {
            if (!guard_item(out, arg, [&] { return each(arg); }))
                status = kExitItemFailed;
            out.note_errors();
            continue;
        }
        const bool read = guard_item(out, "-", [&] {
            LineReader lines(stdin);
            std::string_view line;
            for (unsigned long number = 1;; ++number) {
                const LineReader::Got got = lines.next(line);
                if (got == LineReader::Got::end)
                    break;
                if (got == LineReader::Got::too_long) {
                    complain(out, "-", std::to_string(number) + ": " + std::strerror(lines.error()));
                    status = kExitItemFailed;
                    continue;
                }
                if (!guard_item(out, line, [&] { return each(line); }))
                    status = kExitItemFailed;
                out.note_errors();
            }
            if (lines.error() == 0)
                return true;
            complain(out, "-", std::strerror(lines.error()));
            return false;
        });
        if (!read)
            status = kExitItemFailed;
    }
    return status;
}
