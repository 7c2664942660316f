// crc --check: each listed file's CRC against the list, as sha1sum -c does.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "check_line.h"
#include "commands.h"
#include "escape_name.h"
#include "file_crc.h"
#include "items.h"
#include "quote_name.h"

namespace {

struct Counts {
    unsigned long bad_lines = 0;
    unsigned long good_lines = 0;
    unsigned long unreadable = 0;
    unsigned long mismatched = 0;
    unsigned long matched = 0;
};

// As sha1sum -c writes its result lines: the name is escaped (and the line
// starts with a backslash) only when it holds a line feed, the one byte that
// would break the line; a backslash or carriage return alone stays raw.
void put_result(Output &out, const std::string &name, const char *result) {
    std::FILE *s = out.stream();
    if (name.find('\n') != std::string::npos) {
        const std::string escaped = escape_name(name);
        std::fputc('\\', s);
        std::fwrite(escaped.data(), 1, escaped.size(), s);
    } else {
        std::fwrite(name.data(), 1, name.size(), s);
    }
    std::fprintf(s, ": %s\n", result);
}

void warn_count(Output &out, unsigned long n, const char *one, const char *many) {
    if (n == 0)
        return;
    const std::string text = "WARNING: " + std::to_string(n) + " " + (n == 1 ? one : many);
    complain(out, text);
}

void check_one(Output &out, const CheckOptions &options, const CheckLine &line, Counts &counts) {
    FileCrc result;
    const bool survived = guard_item(out, line.name, quote_name, [&] {
        result = file_crc(line.name, out);
        return true;
    });
    if (!survived) {
        ++counts.unreadable;
        if (!options.status)
            put_result(out, line.name, "FAILED open or read");
        return;
    }
    if (!result.ok()) {
        if (options.ignore_missing && result.errno_value == ENOENT)
            return;
        ++counts.unreadable;
        complain(out, quote_name(line.name), result.error);
        if (!options.status)
            put_result(out, line.name, "FAILED open or read");
        return;
    }
    if (result.crc != line.crc) {
        ++counts.mismatched;
        if (!options.status)
            put_result(out, line.name, "FAILED");
        return;
    }
    ++counts.matched;
    if (!options.quiet && !options.status)
        put_result(out, line.name, "OK");
}

// Checks every line of LIST; true when the list passes. FORM is the run's.
bool check_list(Output &out, const CheckOptions &options, const std::string &list, LineForm &form) {
    const bool is_stdin = list == "-";
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(is_stdin ? nullptr : std::fopen(list.c_str(), "re"),
                                                         std::fclose);
    if (!is_stdin && !file) {
        const int error = errno;
        complain(out, quote_name(list), std::strerror(error));
        return false;
    }
    std::FILE *in = is_stdin ? stdin : file.get();
    // As sha1sum names it in messages.
    const std::string where = quote_name(is_stdin ? "standard input" : list);
    Counts counts;
    bool lines_lost = false;  // a line too long for memory: its file is unknown, the list fails
    const int error = for_each_line(out, in, where, lines_lost, [&](std::string_view text, unsigned long number) {
        if (is_ignored_line(text))
            return;
        const std::optional<CheckLine> line = parse_check_line(text, form);
        // A list on standard input cannot also name standard input as a file
        // to check: that read would take the rest of the list. sha1sum
        // counts such a line as improperly formatted, and so does this.
        if (!line || (is_stdin && line->name == "-")) {
            ++counts.bad_lines;
            if (options.warn)
                complain(out, where, std::to_string(number) + ": improperly formatted CRC checksum line");
            return;
        }
        ++counts.good_lines;
        check_one(out, options, *line, counts);
        out.check_written();
    });
    if (error != 0) {
        // sha1sum's words, with the reason it leaves out.
        complain(out, where, std::string("read error: ") + std::strerror(error));
        return false;
    }

    if (counts.good_lines == 0) {
        complain(out, where, "no properly formatted checksum lines found");
        return false;
    }
    if (!options.status) {
        warn_count(out, counts.bad_lines, "line is improperly formatted", "lines are improperly formatted");
        warn_count(out, counts.unreadable, "listed file could not be read", "listed files could not be read");
        warn_count(out, counts.mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
    }
    if (options.ignore_missing && counts.matched == 0 && !options.status)
        complain(out, where, "no file was verified");
    return !lines_lost && counts.matched > 0 && counts.unreadable == 0 && counts.mismatched == 0 &&
           (!options.strict || counts.bad_lines == 0);
}

}  // namespace

int run_check(Output &out, const CheckOptions &options, std::vector<std::string> lists) {
    if (lists.empty())
        lists.push_back("-");
    int status = 0;
    LineForm form = LineForm::unknown;
    for (const std::string &list : lists) {
        const bool ok = guard_item(out, list, quote_name, [&] { return check_list(out, options, list, form); });
        if (!ok)
            status = kExitItemFailed;
    }
    return status;
}
