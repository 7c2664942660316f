// crc: the library's line and "CRC  FILE" per file, or only the latter with
// --brief.
#include <string>

#include "commands.h"
#include "escape_name.h"
#include "file_crc.h"

// Where the library's line goes, and so --brief, is the Output's business.
int run_crc(Output &out, std::vector<std::string> files) {
    if (files.empty())
        files.push_back("-");
    int status = 0;
    for (const std::string &file : files) {
        const bool ok = guard_item(out, file, [&] {
            const FileCrc result = file_crc(file, out);
            if (!result.ok()) {
                complain(out, shown(file), result.error);
                return false;
            }
            std::fprintf(out.stream(), "%s%04x  ", name_needs_escape(file) ? "\\" : "", result.crc);
            put_name(out.stream(), file);
            std::fputc('\n', out.stream());
            return true;
        });
        if (!ok)
            status = kExitItemFailed;
        out.check_written();
    }
    return status;
}
