/*
 * Builds the fixed tables of options, usage lines and help text for the tool and its subcommands,
 * and finds a subcommand's entry among them. Each table is a function-local static, made at the
 * first call and handed out by const reference, so callers share one copy that stays valid after
 * the call. A row gives its first four fields in braces; chained calls return copies with a
 * further field filled in. syntax_of() searches through subcommand_syntaxes(), so a lookup may be
 * what first builds that table.
 */
#include "options.h"

#include <algorithm>

namespace {

// Part of the tool's own list and of every subcommand's, so --brief is known on either side of the
// subcommand's name. The 0 means it has no short form.
const OptionRow kBriefRow = {kBrief, "brief", 0, "one line of the tool's own per item, none of the library's"};
const OptionRow kHelpRow = {kHelp, "help", 'h', "display this help and exit"};

}  // namespace

const Syntax &tool_syntax() {
    // The values follow Syntax's declared order: the nulls are name, operand and operand_help, and
    // notes, left out, keeps its default empty text. --version is listed here and in no
    // subcommand.
    static const Syntax tool = {
        std::nullopt, nullptr, "Camera tuning-data helpers: block sizes, CRC-16/ARC, time, digests.",
        "  or:  vekimager-util --help | --version\n"
        "  or:  vekimager-util SUBCOMMAND --help\n",
        nullptr, false, nullptr, false,
        {kHelpRow, {kVersion, "version", 0, "output version information and exit"}, kBriefRow},
    };
    return tool;
}

// Options that exclude one another must each name the others: --quiet turns off kStatus | kWarn (8
// | 32 = 40), --warn turns off kQuiet | kStatus (4 | 8 = 12). Each chained call replaces its
// field's mask instead of adding to it, so all the bits for one field go into one call.
const std::vector<Syntax> &subcommand_syntaxes() {
    // Only hash sets negative_numbers, so that -5 can be one of its operands.
    static const std::vector<Syntax> subcommands = {
        {Subcommand::size, "size", "Print the kind and byte size of each tuning-data item name",
         "  or:  vekimager-util [--brief] size [--brief] [--] NAME...\n", "NAME", true,
         "item names (- reads them from standard input, one per line)", false, {kBriefRow, kHelpRow}},
        {Subcommand::crc, "crc", "Print the CRC-16/ARC of each file (standard input for none or -)",
         "  or:  vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag]\n"
         "                                [-z|--zero] [-j N|--jobs=N] [--] [FILE...]\n"
         "  or:  vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn]\n"
         "                          [--ignore-missing] [-j N|--jobs=N] [--] [LIST...]\n",
         "FILE", false, "files to read, or with --check the CRC lists to verify", false,
         {
             {kCheck, "check", 'c', "read CRC lines (any form crc writes but -z's) and check each file"},
             OptionRow{kQuiet, "quiet", 0, "with --check: no line for a file that matched"}
                 .needing(kCheck)
                 .overriding(kStatus | kWarn),
             OptionRow{kStatus, "status", 0,
                       "with --check: no result lines or warnings, only why a file or a list failed; the exit "
                       "status tells"}
                 .needing(kCheck)
                 .overriding(kQuiet | kWarn),
             OptionRow{kStrict, "strict", 0, "with --check: a badly formed line fails the check"}.needing(kCheck),
             OptionRow{kWarn, "warn", 'w', "with --check: name each badly formed line"}
                 .needing(kCheck)
                 .overriding(kQuiet | kStatus),
             OptionRow{kIgnoreMissing, "ignore-missing", 0, "with --check: skip files that do not exist"}
                 .needing(kCheck),
             OptionRow{kBinary, "binary", 'b',
                       "mark each name with * in its line (the file is read the same way); ignored with --check"}
                 .overriding(kText),
             OptionRow{kText, "text", 't', "mark each name with a blank in its line, the default; ignored with --check"}
                 .overriding(kBinary),
             // As in sha1sum, --tag takes back an earlier --text: "-t --tag"
             // writes tagged lines, "--tag -t" is a usage error.
             OptionRow{kTag, "tag", 0, "write CRC16 (FILE) = CRC lines, none of the library's"}
                 .overriding(kText)
                 .refusing(kCheck | kText),
             OptionRow{kZero, "zero", 'z',
                       "end each line with a NUL, not a line feed, the name not escaped; none of the library's lines"}
                 .refusing(kCheck),
             OptionRow{kJobs, "jobs", 'j',
                       "read files on N threads, from 1 to 1024 (by default as many as the CPUs the tool may "
                       "run on); the output is the same for any N"}
                 .taking("N"),
             kBriefRow,
             kHelpRow,
         },
         "Of --quiet, --status and --warn the last one given wins.\n"
         "Of --binary and --text the last one given wins.\n"
         "Lists written with -z are for other programs: crc -c reads lines that end in a\n"
         "line feed.\n"},
        {Subcommand::time, "time", "Print the wall-clock time of day", "  or:  vekimager-util [--brief] time [--brief]\n", nullptr,
         false, nullptr, false,
         {kBriefRow, kHelpRow}},
        {Subcommand::hash, "hash", "Print the SHA-1 digest of each 32-bit decimal number",
         "  or:  vekimager-util [--brief] hash [--brief] [--] NUMBER...\n", "NUMBER", true,
         "numbers from -2147483648 to 2147483647 (- reads them from standard input, one per line)", true,
         {kBriefRow, kHelpRow}},
    };
    return subcommands;
}

const Syntax &syntax_of(Subcommand subcommand) {
    const std::vector<Syntax> &syntaxes = subcommand_syntaxes();
    // The result is dereferenced without a comparison with end(), so a new Subcommand needs its
    // entry in the table before anything looks it up.
    return *std::find_if(syntaxes.begin(), syntaxes.end(),
                         [&](const Syntax &syntax) { return syntax.subcommand == subcommand; });
}
