// crc: the library's line and the tool's line per file ("CRC  FILE", or in
// the form the options choose), or only the tool's with --brief, --tag or
// --zero.
#include <string>

#include "commands.h"
#include "crc_line.h"
#include "crcs_in_order.h"
#include "items.h"
#include "messages.h"
#include "output.h"
#include "program.h"

int run_crc(const Command &command) {
    Workers workers(command.jobs != 0 ? command.jobs : default_jobs());
    if (command.has(kCheck))
        return run_check(command, workers);
    // A tagged or NUL-ended list must hold only its own lines.
    const bool library_line = !command.has(kBrief) && !command.has(kTag) && !command.has(kZero);
    const CrcStyle style = command.has(kTag)      ? CrcStyle::tagged
                           : command.has(kBinary) ? CrcStyle::binary
                                                  : CrcStyle::text;
    const char end = command.has(kZero) ? '\0' : '\n';
    std::string line;  // every file's, so that its memory is had once
    bool failed = false;
    CrcsInOrder crcs(workers, [&](std::string_view file, uint64_t, const FileCrc *result) {
        failed |= !run_item([&] { return file_in_message(file); }, [&] {
            if (!result->ok()) {
                complain(file_in_message(file), result->why());
                return false;
            }
            if (library_line)
                put(result->library_lines);
            put(crc_line(result->crc, file, style, end, line));
            return true;
        });
    });
    for (const std::string_view file : operands_or_dash(command.operands))
        crcs.add(file);
    crcs.finish();
    return failed ? kExitItemFailed : 0;
}
