// crc --check: each listed file's CRC against the list, as sha1sum -c does.
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "check_line.h"
#include "commands.h"
#include "escape_name.h"
#include "crcs_in_order.h"
#include "items.h"
#include "messages.h"
#include "output.h"
#include "program.h"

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
void put_result(std::string_view name, const char *result) {
    std::string line = name.find('\n') != std::string_view::npos ? "\\" + escape_name(name) : std::string(name);
    put(line.append(": ").append(result).append("\n"));
}

void warn_count(unsigned long n, const char *one, const char *many) {
    if (n != 0)
        complain("WARNING: " + std::to_string(n) + " " + (n == 1 ? one : many));
}

// NAME's RESULT against the CRC its line gave.
void check_file(const Command &command, std::string_view name, uint16_t crc, const FileCrc &result, Counts &counts) {
    const bool status = command.has(kStatus);
    if (!result.ok()) {
        if (command.has(kIgnoreMissing) && result.error == ENOENT)
            return;
        ++counts.unreadable;
        complain(file_in_message(name), result.why());
        if (!status)
            put_result(name, "FAILED open or read");
    } else if (result.crc != crc) {
        ++counts.mismatched;
        if (!status)
            put_result(name, "FAILED");
    } else {
        ++counts.matched;
        if (!command.has(kQuiet) && !status)
            put_result(name, "OK");
    }
}

// Checks every line of LIST; true when the list passes. FORM is the run's.
bool check_list(const Command &command, const std::string &list, UntaggedForm &form, Workers &workers) {
    const bool is_stdin = list == "-";
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(is_stdin ? nullptr : std::fopen(list.c_str(), "re"),
                                                         std::fclose);
    if (!is_stdin && !file) {
        const int error = errno;  // at once: the arguments below are made in no set order
        complain(file_in_message(list), reason(error));
        return false;
    }
    // As sha1sum names it in messages.
    const std::string where = file_in_message(is_stdin ? "standard input" : list);
    Counts counts;
    bool lines_failed = false;  // a line lost to memory: its file is unknown, the list fails
    // Each line's turn: TAG is its number, and for a file its CRC below it.
    CrcsInOrder files(workers, [&](std::string_view name, uint64_t tag, const FileCrc *result) {
        const unsigned long number = static_cast<unsigned long>(tag >> 16);
        try {
            if (result != nullptr) {
                check_file(command, name, static_cast<uint16_t>(tag), *result, counts);
                return;
            }
            ++counts.bad_lines;
            if (command.has(kWarn))
                complain(where, std::to_string(number) + ": improperly formatted CRC checksum line");
        } catch (const std::bad_alloc &) {
            complain_line(where, number, ENOMEM);
            lines_failed = true;
        }
    });
    const int error = for_each_line(is_stdin ? stdin : file.get(), where, lines_failed,
                                    [&](std::string_view text, unsigned long number) {
        if (is_ignored_line(text))
            return true;
        const std::optional<CheckLine> line = parse_check_line(text, form);
        const uint64_t tag = static_cast<uint64_t>(number) << 16;
        // A list on standard input cannot also name standard input as a
        // file to check: that read would take the rest of the list.
        // sha1sum counts such a line as improperly formatted, and so
        // does this.
        if (!line || (is_stdin && line->name == "-")) {
            files.add(std::nullopt, tag);
            return true;
        }
        ++counts.good_lines;
        files.add(line->name, tag | line->crc);
        return true;
    });
    files.finish();
    if (error != 0) {
        // sha1sum's words, with the reason it leaves out.
        complain(where, std::string("read error: ") + reason(error));
        return false;
    }
    if (counts.good_lines == 0) {
        complain(where, "no properly formatted checksum lines found");
        return false;
    }
    if (!command.has(kStatus)) {
        warn_count(counts.bad_lines, "line is improperly formatted", "lines are improperly formatted");
        warn_count(counts.unreadable, "listed file could not be read", "listed files could not be read");
        warn_count(counts.mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
        if (command.has(kIgnoreMissing) && counts.matched == 0)
            complain(where, "no file was verified");
    }
    return !lines_failed && counts.matched > 0 && counts.unreadable == 0 && counts.mismatched == 0 &&
           (!command.has(kStrict) || counts.bad_lines == 0);
}

}  // namespace

int run_check(const Command &command, Workers &workers) {
    UntaggedForm form = UntaggedForm::unknown;
    return for_each_operand(command.operands, file_in_message, kDashIsStdin, [&](std::string_view list) {
        return check_list(command, std::string(list), form, workers);
    });
}
