/*
 * Holds the option and operand rules as constant tables, one for the tool itself and one per
 * subcommand, and finds a table by its id. The tables are built on first use, never change
 * afterwards and are handed out by reference, so callers share one copy.
 */
#include "command_table.h"

namespace {

// Shared by the tool's table and every subcommand's, so --brief sets the same bit on either side
// of the subcommand's name. The numbers after the bit are, in order, what the option clears, needs
// and refuses.
const OptionRule kBriefRule = {"brief", 0, kBrief, 0, 0, 0,
                               "One line of the tool's own per item, none of the library's"};
const OptionRule kHelpRule = {"help", 'h', kHelp, 0, 0, 0, "Print this help and exit"};

}  // namespace

const Context &tool_context() {
    // A local static is made once, even with several threads calling, and lives to the end of the
    // program, so the reference returned stays good.
    static const Context tool = {
        std::nullopt,
        nullptr,
        "Camera tuning-data helpers: block sizes, CRC-16/ARC, time, digests.",
        {"--help | --version    (SUBCOMMAND --help for one subcommand)"},
        nullptr,
        false,
        nullptr,
        false,
        {kHelpRule, {"version", 0, kVersion, 0, 0, 0, "Print the version and exit"}, kBriefRule},
    };
    return tool;
}

const std::vector<Context> &subcommand_contexts() {
    // In crc's rows the masks work together. --quiet, --status and --warn each clear the other
    // two, so of "--quiet --warn" only kWarn is left, and each needs kCheck. --binary and --text
    // clear each other but need and refuse nothing, so they may stand beside --check, while --zero
    // and --tag refuse it.
    static const std::vector<Context> subcommands = {
        {Subcommand::size, "size", "Print the kind and byte size of each tuning-data item name",
         {"[--brief] size [--brief] [--] NAME..."}, "NAME", true,
         "Item names (- reads them from standard input, one per line)", false, {kBriefRule, kHelpRule}},
        {Subcommand::crc, "crc", "Print the CRC-16/ARC of each file (standard input for none or -)",
         {"[--brief] crc [--brief] [-b|--binary|-t|--text] [--tag] [-z|--zero]\n[--] [FILE...]",
          "crc -c|--check [--quiet] [--status] [--strict] [-w|--warn] [--ignore-missing]\n[--] [LIST...]"},
         "FILE", false, "Files to read, or with --check the CRC lists to verify", false,
         {
             {"check", 'c', kCheck, 0, 0, 0, "Read CRC lines (crc --brief or --tag output) and check each file"},
             {"quiet", 0, kQuiet, kStatus | kWarn, kCheck, 0, "With --check: no line for a file that matched"},
             {"status", 0, kStatus, kQuiet | kWarn, kCheck, 0,
              "With --check: no result lines or warnings (only why a file could not be read); the exit "
              "status tells"},
             {"strict", 0, kStrict, 0, kCheck, 0, "With --check: a badly formed line fails the check"},
             {"warn", 'w', kWarn, kQuiet | kStatus, kCheck, 0, "With --check: name each badly formed line"},
             {"ignore-missing", 0, kIgnoreMissing, 0, kCheck, 0, "With --check: skip files that do not exist"},
             {"binary", 'b', kBinary, kText, 0, 0,
              "Mark each name with * in its line (the file is read the same way); ignored with --check"},
             {"text", 't', kText, kBinary, 0, 0,
              "Mark each name with a blank in its line, the default; ignored with --check"},
             {"zero", 'z', kZero, 0, 0, kCheck,
              "End each line with a NUL, not a line feed, the name not escaped; none of the library's lines"},
             // As in sha1sum, --tag takes back an earlier --text: "-t --tag"
             // writes tagged lines, "--tag -t" is a usage error.
             {"tag", 0, kTag, kText, 0, kCheck | kText, "Write CRC16 (FILE) = CRC lines, none of the library's"},
             kBriefRule,
             kHelpRule,
         }},
        {Subcommand::time, "time", "Print the wall-clock time of day", {"[--brief] time [--brief]"}, nullptr, false,
         nullptr, false, {kBriefRule, kHelpRule}},
        {Subcommand::hash, "hash", "Print the SHA-1 digest of each 32-bit decimal number",
         {"[--brief] hash [--brief] [--] NUMBER..."}, "NUMBER", true,
         "Numbers from -2147483648 to 2147483647 (- reads them from standard input, one per line)", true,
         {kBriefRule, kHelpRule}},
    };
    return subcommands;
}

// An empty id equals no row's, since each row holds one, so the search runs out and the tool's own
// table is the answer; an id without a row would end there too. The loop variable must stay a
// reference: a copy would be gone by the time the caller used the result.
const Context &context_of(std::optional<Subcommand> id) {
    for (const Context &context : subcommand_contexts())
        if (context.id == id)
            return context;
    return tool_context();
}
