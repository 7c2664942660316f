// crc: the library's line and the tool's line per file ("CRC  FILE", or in
// the form the options choose), or only the tool's with --brief, --tag or
// --zero.
#include <string>

#include "commands.h"
#include "crc_line.h"
#include "file_crc.h"
#include "items.h"
#include "messages.h"
#include "output.h"

int run_crc(const Command &command) {
    if (command.has(kCheck))
        return run_check(command);
    // A tagged or NUL-ended list must hold only its own lines.
    const bool library_line = !command.has(kBrief) && !command.has(kTag) && !command.has(kZero);
    const CrcStyle style = command.has(kTag)      ? CrcStyle::tagged
                           : command.has(kBinary) ? CrcStyle::binary
                                                  : CrcStyle::text;
    const char end = command.has(kZero) ? '\0' : '\n';
    std::string line;  // every file's, so that its memory is had once
    return for_each_operand(command.operands, file_in_message, kDashIsStdin, [&](std::string_view file) {
        const FileCrc result = file_crc(file);
        if (!result.ok()) {
            complain(file_in_message(file), result.why);
            return false;
        }
        if (library_line)
            put(result.library_lines);
        put(crc_line(result.crc, file, style, end, line));
        return true;
    });
}
