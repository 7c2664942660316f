// crc: the library's line and "CRC  FILE" per file, or only the latter with
// --brief.
#include <string>

#include "commands.h"
#include "escape_name.h"
#include "file_crc.h"
#include "items.h"
#include "quote_name.h"

// Where the library's line goes, and so --brief, is the Output's business.
int run_crc(Output &out, std::vector<std::string> files) {
    if (files.empty())
        files.push_back("-");
    int status = 0;
    for (const std::string &file : files) {
        const bool ok = guard_item(out, file, quote_name, [&] {
            const FileCrc result = file_crc(file, out);
            if (!result.ok()) {
                complain(out, quote_name(file), result.error);
                return false;
            }
            char crc[8];
            std::snprintf(crc, sizeof crc, "%04x  ", result.crc);
            out.put_line(name_needs_escape(file) ? "\\" + (crc + escape_name(file)) + '\n'
                                                 : crc + file + '\n');
            return true;
        });
        if (!ok)
            status = kExitItemFailed;
        out.end_item();
    }
    return status;
}
