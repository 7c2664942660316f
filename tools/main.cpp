// vekimager-util: the library's four functions from a shell. The command
// line is read into one value; a command runs over its items, each failing
// alone; what it writes goes through an Output. Exit statuses: program.h.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <variant>

#include "command_line.h"
#include "commands.h"
#include "help_text.h"
#include "output.h"

namespace {

// Help or the version on stdout, where a write error is one as for any
// command; a usage error on stderr, which has nowhere left to report one.
int reply(const Reply &reply) {
    if (!reply.on_stderr) {
        Output out;
        std::fwrite(reply.text.data(), 1, reply.text.size(), out.stream());
        out.check_written();
        out.finish();
        return reply.status;
    }
    std::fwrite(reply.text.data(), 1, reply.text.size(), stderr);
    return std::fflush(stderr) == 0 && !std::ferror(stderr) ? reply.status : kExitItemFailed;
}

int run(const Command &command) {
    // --tag and --zero write crc's line alone, as --brief does.
    const bool brief = command.has(kBrief) || command.has(kTag) || command.has(kZero);
    const bool check = command.has(kCheck);
    Output out;
    std::string reason;
    // time reads the library's line back, with or without --brief.
    const bool capture = command.subcommand == Subcommand::time;
    if ((brief || check || capture) && !out.divert_library(capture, reason)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, reason.c_str());
        return kExitItemFailed;
    }

    int status = 0;
    switch (command.subcommand) {
    case Subcommand::size:
        status = run_size(out, brief, command.items);
        break;
    case Subcommand::crc:
        status = check ? run_check(out,
                                   {command.has(kQuiet), command.has(kStatus), command.has(kStrict),
                                    command.has(kWarn), command.has(kIgnoreMissing)},
                                   command.items)
                       : run_crc(out, {command.has(kBinary), command.has(kTag), command.has(kZero)},
                                 command.items);
        break;
    case Subcommand::time:
        status = run_time(out, brief);
        break;
    case Subcommand::hash:
        status = run_hash(out, command.items);
        break;
    }

    out.finish();
    return status;
}

}  // namespace

int main(int argc, char **argv) {
    Output::hold_standard_descriptors();
    // As sha1sum: the environment's locale says which bytes of a name print
    // in a message (quote_name) and the language of the system's reasons.
    // Only those two categories, since each one set is a file to load at
    // every start; the library's lines do not change with the locale (its
    // printf has no conversion that the locale touches).
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // Set before the first write, which would pick the buffering by what
    // descriptor 1 is then. Every write ends at the end of a line, so that
    // runs side by side on one pipe never tear one another's lines: C stdout
    // is flushed at the end of each item (Output::end_item) and before each
    // message, and a stream of the tool's own is line buffered.
    std::setvbuf(stdout, nullptr, _IOFBF, 0);
    // Nothing may end the tool with an abort: whatever escapes the items
    // (no memory while reading the command line, say) is one more failure.
    try {
        const CommandLine line = read_command_line(argc, argv, std::getenv("POSIXLY_CORRECT") != nullptr);
        if (const Command *command = std::get_if<Command>(&line))
            return run(*command);
        return reply(*reply_without_running(line));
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
