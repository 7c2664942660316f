// crc: the library's line and the tool's line per file ("CRC  FILE", or in
// the form the options choose), or only the tool's with --brief, --tag or
// --zero.
#include <string>

#include "commands.h"
#include "crc_line.h"
#include "file_crc.h"
#include "items.h"
#include "quote_name.h"

// Where the library's line goes, and so --brief, is the Output's business.
int run_crc(Output &out, const CrcLineForm &form, std::vector<std::string> files) {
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
            out.put_line(crc_line(result.crc, file, form));
            return true;
        });
        if (!ok)
            status = kExitItemFailed;
        out.end_item();
    }
    return status;
}
