// time: the library's time line, or "SECONDS.MICROSECONDS" with --brief;
// either way read back from the library's own output, which tells whether
// the clock failed.
#include "vekimager_utils.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <string>

#include "commands.h"
#include "escape_name.h"
#include "items.h"
#include "library_lines.h"
#include "messages.h"
#include "output.h"
#include "program.h"

namespace {

constexpr std::string_view kFailed = "gettimeofday failed\n";
constexpr std::string_view kPrefix = "gettimeofday return tv_sec ";
constexpr std::string_view kMiddle = " tv.tv_usec ";

// The two numbers of "gettimeofday return tv_sec S tv.tv_usec U\n".
bool parse_time_line(std::string_view line, int64_t &sec, int64_t &usec) {
    if (line.substr(0, kPrefix.size()) != kPrefix || line.back() != '\n')
        return false;
    const char *end = line.data() + line.size() - 1;
    const auto s = std::from_chars(line.data() + kPrefix.size(), end, sec);
    const std::string_view rest(s.ptr, static_cast<size_t>(end - s.ptr));
    if (s.ec != std::errc() || rest.substr(0, kMiddle.size()) != kMiddle)
        return false;
    const auto u = std::from_chars(s.ptr + kMiddle.size(), end, usec);
    return u.ec == std::errc() && u.ptr == end && usec >= 0 && usec <= 999999;
}

bool show_time(bool brief) {
    drop_library_lines();
    errno = 0;
    const int32_t length = print_time();
    const int error = errno != 0 ? errno : EIO;
    const std::string_view text = library_lines();
    if (length < 0 || lost_library_lines() != 0) {
        complain("time", reason(length < 0 ? error : lost_library_lines()));
        return false;
    }
    // Without --brief the library's bytes go out as they are, a failure
    // line included; that line fails the item either way.
    if (!brief)
        put(text);
    if (text.substr(0, kFailed.size()) == kFailed) {
        complain("time", "gettimeofday failed");
        return false;
    }
    if (!brief)
        return true;
    int64_t sec = 0, usec = 0;
    if (!parse_time_line(text, sec, usec)) {
        complain("time", "unexpected time line from the library: " + item_in_message(text));
        return false;
    }
    // Before 1970 the line holds the second below and the microseconds
    // after it: -1 and 999999 are -0.000001 seconds.
    char line[64];
    if (sec < 0 && usec > 0)
        std::snprintf(line, sizeof line, "-%" PRId64 ".%06" PRId64 "\n", -(sec + 1), 1000000 - usec);
    else
        std::snprintf(line, sizeof line, "%" PRId64 ".%06" PRId64 "\n", sec, usec);
    put(line);
    return true;
}

}  // namespace

int run_time(const Command &command) {
    const bool ok = run_item([] { return std::string("time"); }, [&] { return show_time(command.has(kBrief)); });
    return ok ? 0 : kExitItemFailed;
}
