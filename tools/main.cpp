// vekimager-util: the library's four functions from a shell.
//
// Exit status: 0 when every item succeeded, 1 when any item failed (the
// others are still done) or standard output could not be written, 2 for a
// usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <variant>

#include "command_line.h"
#include "commands.h"
#include "output.h"

namespace {

// Help, version or a usage error; text that cannot be written is an error.
int reply(const Reply &reply) {
    std::FILE *stream = reply.on_stderr ? stderr : stdout;
    errno = 0;
    std::fwrite(reply.text.data(), 1, reply.text.size(), stream);
    if (std::fflush(stream) == 0 && !std::ferror(stream))
        return reply.status;
    // A usage message that could not be written has nowhere left to go.
    if (!reply.on_stderr)
        std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno != 0 ? errno : EIO));
    return kExitItemFailed;
}

int run(const Command &command) {
    const bool brief = command.has(kBrief);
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
                       : run_crc(out, command.items);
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
    // Each line is written whole, as by sha1sum, so that runs side by side
    // on one pipe never tear one another's lines.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
