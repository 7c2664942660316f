// vekimager-util: the library's four functions from a shell.
//
// Exit status: 0 when every item succeeded, 1 when any item failed (the
// others are still done) or standard output could not be written, 2 for a
// usage error.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "output.h"

namespace {

constexpr const char *kProgram = "vekimager-util";

const char *const kSizeUsage = "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n";
const char *const kCrcUsage =
    "usage: vekimager-util [--brief] crc [--brief] [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn] [--ignore-missing]\n"
    "                          [--] [LIST...]\n";
const char *const kTimeUsage = "usage: vekimager-util [--brief] time [--brief]\n";
const char *const kHashUsage = "usage: vekimager-util [--brief] hash [--brief] [--] NUMBER...\n";
const char *const kUsage =
    "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n"
    "       vekimager-util [--brief] crc [--brief] [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn] [--ignore-missing]\n"
    "                          [--] [LIST...]\n"
    "       vekimager-util [--brief] time [--brief]\n"
    "       vekimager-util [--brief] hash [--brief] [--] NUMBER...\n"
    "       vekimager-util --help | --version    (SUBCOMMAND --help for one subcommand)\n";

const char *usage_of(const std::string &name) {
    return name == "size"   ? kSizeUsage
           : name == "crc"  ? kCrcUsage
           : name == "time" ? kTimeUsage
           : name == "hash" ? kHashUsage
                            : kUsage;
}

// Help starts with the usage the tool prints for a usage error: CLI11's own
// would show NAME, NUMBER and the subcommand as optional, since the tool
// checks for them itself to give messages of its own.
class UsageFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App *app, std::string) const override {
        return usage_of(app->get_parent() == nullptr ? "" : app->get_name());
    }
};

// "vekimager-util: [SUB: ]MESSAGE" and the matching usage on stderr.
int usage_error(const CLI::App *sub, const std::string &message) {
    const std::string name = sub ? sub->get_name() : "";
    std::fprintf(stderr, "%s: %s%s%s\n%s", kProgram, name.c_str(), name.empty() ? "" : ": ", message.c_str(),
                 usage_of(name));
    // Usage text that could not be written is a write error, which there is
    // nowhere left to report.
    return std::ferror(stderr) ? kExitItemFailed : kExitUsage;
}

// Help or version text on stdout; a write that fails is an error.
int print_text(const std::string &text) {
    errno = 0;
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno != 0 ? errno : EIO));
    return kExitItemFailed;
}

std::string lower_first(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

int run(int argc, char **argv) {
    CLI::App app{"Camera tuning-data helpers: block sizes, CRC-16/ARC, time, digests.", kProgram};
    // Before the subcommands are added, which take it over.
    app.formatter(std::make_shared<UsageFormatter>());
    app.footer("Exit status: 0 when every item succeeded, 1 when any failed or output could not be written, "
               "2 for a usage error.");
    app.set_version_flag("--version", std::string(kProgram) + " " VEKIMAGER_VERSION);
    // At most one here; "none" is reported below, after options are checked.
    app.require_subcommand(0, 1);
    // Unknown arguments are reported below, in the tool's own words.
    app.allow_extras();

    bool brief = false, sub_brief = false;
    app.add_flag("--brief", brief, "One line of the tool's own per item, none of the library's");

    std::vector<std::string> names, files, numbers;
    CheckOptions check;
    bool check_mode = false;
    CLI::App *size = app.add_subcommand("size", "Print the kind and byte size of each tuning-data item name");
    size->add_option("NAME", names, "Item names (- reads them from standard input, one per line)");
    CLI::App *crc = app.add_subcommand("crc", "Print the CRC-16/ARC of each file (standard input for none or -)");
    crc->add_option("FILE", files, "Files to check, or with --check the CRC lists to verify");
    crc->add_flag("-c,--check", check_mode, "Read CRC lines (crc --brief output) and check each file");
    const CLI::Option *quiet = crc->add_flag("--quiet", check.quiet, "With --check: no line for a file that matched");
    const CLI::Option *status_only =
        crc->add_flag("--status", check.status, "With --check: no result lines or warnings (only why a file could not be read); the exit status tells");
    crc->add_flag("--strict", check.strict, "With --check: a badly formed line fails the check");
    const CLI::Option *warn = crc->add_flag("-w,--warn", check.warn, "With --check: name each badly formed line");
    crc->add_flag("--ignore-missing", check.ignore_missing, "With --check: skip files that do not exist");
    CLI::App *time = app.add_subcommand("time", "Print the wall-clock time of day");
    CLI::App *hash = app.add_subcommand("hash", "Print the SHA-1 digest of each 32-bit decimal number");
    hash->add_option("NUMBER", numbers,
                     "Numbers from -2147483648 to 2147483647 (- reads them from standard input, one per line)");
    for (CLI::App *sub : {size, crc, time, hash}) {
        sub->allow_extras();
        sub->add_flag("--brief", sub_brief, "One line of the tool's own per item, none of the library's");
    }

    const Arguments args = split_arguments(app, argc, argv);
    if (args.error)
        return usage_error(args.error_in, *args.error);
    const std::vector<std::string> &after_options = args.items;
    CLI::App *sub = nullptr;
    try {
        app.parse(static_cast<int>(args.parsed.size()), args.parsed.data());
    } catch (const CLI::CallForHelp &) {
        return print_text(app.help());
    } catch (const CLI::CallForAllHelp &) {
        return print_text(app.help("", CLI::AppFormatMode::All));
    } catch (const CLI::CallForVersion &e) {
        return print_text(std::string(e.what()) + "\n");
    } catch (const CLI::ParseError &e) {
        for (CLI::App *s : {size, crc, time, hash})
            if (s->parsed())
                sub = s;
        return usage_error(sub, lower_first(e.what()));
    }

    // Every option was checked above, so what CLI11 could not place is a
    // word: at top level one that names no subcommand, in a subcommand an
    // argument it does not take.
    const std::vector<CLI::App *> chosen = app.get_subcommands();
    const std::vector<std::string> top_extras = app.remaining();
    if (!top_extras.empty())
        return usage_error(nullptr, "unknown subcommand \"" + shown(top_extras[0]) + "\"");
    if (chosen.empty())
        return usage_error(nullptr, "missing subcommand");
    sub = chosen[0];
    const std::vector<std::string> sub_extras = sub->remaining();
    if (!sub_extras.empty())
        return usage_error(sub, "unexpected argument \"" + shown(sub_extras[0]) + "\"");
    if (sub == time && !after_options.empty())
        return usage_error(sub, "unexpected argument \"" + shown(after_options[0]) + "\"");
    std::vector<std::string> &items = sub == size ? names : sub == hash ? numbers : files;
    items.insert(items.end(), after_options.begin(), after_options.end());
    if (sub == size && names.empty())
        return usage_error(sub, "missing NAME");
    if (sub == hash && numbers.empty())
        return usage_error(sub, "missing NUMBER");
    if (!check_mode) {
        const std::pair<bool, const char *> only_check[] = {{check.quiet, "--quiet"},
                                                            {check.status, "--status"},
                                                            {check.strict, "--strict"},
                                                            {check.warn, "--warn"},
                                                            {check.ignore_missing, "--ignore-missing"}};
        for (const auto &[given, name] : only_check)
            if (given)
                return usage_error(sub, std::string("the ") + name + " option is meaningful only with --check");
    }
    // As in sha1sum, the last of --quiet, --status and --warn given wins.
    for (const CLI::Option *given : crc->parse_order()) {
        if (given == quiet || given == status_only || given == warn) {
            check.quiet = given == quiet;
            check.status = given == status_only;
            check.warn = given == warn;
        }
    }
    brief = brief || sub_brief;

    Output out;
    std::string reason;
    // time reads the library's line back, with or without --brief.
    const bool capture = sub == time;
    if ((brief || check_mode || capture) && !out.divert_library(capture, reason)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, reason.c_str());
        return kExitItemFailed;
    }

    int status = 0;
    if (sub == size)
        status = run_size(out, brief, names);
    else if (sub == crc && check_mode)
        status = run_check(out, check, files);
    else if (sub == crc)
        status = run_crc(out, files);
    else if (sub == time)
        status = run_time(out, brief);
    else if (sub == hash)
        status = run_hash(out, numbers);

    out.finish();
    return status;
}

std::terminate_handler default_terminate = nullptr;

// No memory inside a function that may not throw (CLI11's
// App::get_option_no_throw builds strings) ends in std::terminate, past
// every catch: that too is one more failure, not an abort. Nothing is
// flushed: every line written so far is out already, and a part of one
// must not be.
[[noreturn]] void on_terminate() {
    if (std::current_exception() != nullptr) {
        try {
            throw;
        } catch (const std::bad_alloc &) {
            std::fprintf(stderr, "%s: %s\n", kProgram, std::strerror(ENOMEM));
            std::_Exit(kExitItemFailed);
        } catch (...) {
        }
    }
    default_terminate();
    std::abort();
}

}  // namespace

int main(int argc, char **argv) {
    default_terminate = std::set_terminate(on_terminate);
    Output::hold_standard_descriptors();
    // Each line is written whole, as by sha1sum, so that runs side by side
    // on one pipe never tear one another's lines.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Nothing may end the tool with an abort: whatever escapes the items
    // (no memory while parsing the command line, say) is one more failure.
    try {
        return run(argc, argv);
    } catch (const WriteError &e) {
        std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(e.error));
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "%s: %s\n", kProgram, std::strerror(ENOMEM));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unexpected failure\n", kProgram);
    }
    return kExitItemFailed;
}
