// vekimager-util: the library's four functions from a shell. The command
// line is read into one value; a subcommand runs over its items, each
// failing alone. Exit statuses: program.h.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <variant>

#include "command_line.h"
#include "commands.h"
#include "help.h"
#include "library_lines.h"
#include "messages.h"
#include "output.h"
#include "program.h"

namespace {

// No default: a subcommand without its code is a -Wswitch warning (and
// fails its run), and no line after the switch is there for the compiler.
int run(const Command &command) {
    int status = kExitItemFailed;
    switch (command.subcommand) {
    case Subcommand::size: status = run_size(command); break;
    case Subcommand::crc: status = run_crc(command); break;
    case Subcommand::time: status = run_time(command); break;
    case Subcommand::hash: status = run_hash(command); break;
    }
    return status;
}

// A usage error on stderr, which has nowhere left to report its own failure
// but the status.
int usage_error(const UsageError &error) {
    const std::string text = usage_error_text(error);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return std::fflush(stderr) == 0 && !std::ferror(stderr) ? kExitUsage : kExitItemFailed;
}

int reply(const CommandLine &line) {
    if (const Command *command = std::get_if<Command>(&line))
        return run(*command);
    if (const UsageError *error = std::get_if<UsageError>(&line))
        return usage_error(*error);
    const Help *help = std::get_if<Help>(&line);
    put(help != nullptr ? help_text(help->subcommand) : version_text());
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    start_output();
    if (!capture_library_lines()) {
        complain(reason(errno));
        return kExitItemFailed;
    }
    // Nothing may end the tool with an abort: whatever escapes the items (no
    // memory while reading the command line, say) fails the run.
    try {
        const int status = reply(read_command_line(argc, argv, std::getenv("POSIXLY_CORRECT") != nullptr));
        end_item();
        return status;
    } catch (const WriteError &e) {
        complain("write error", reason(e.error));  // builds nothing: memory may be gone
    } catch (const std::bad_alloc &) {
        complain(reason(ENOMEM));
    }
    return kExitItemFailed;
}
