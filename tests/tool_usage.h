// The tool's help texts, byte for byte, each written here once: the usage
// lines, the tool's own (every subcommand's, then how to get help) and each
// subcommand's; each whole help; and the line a usage error ends with.
#ifndef VEKIMAGER_TESTS_TOOL_USAGE_H
#define VEKIMAGER_TESTS_TOOL_USAGE_H

#include <string>

inline const std::string kUsage =
    "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n"
    "       vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag]\n"
    "                                [-z|--zero] [-j N|--jobs=N] [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn]\n"
    "                          [--ignore-missing] [-j N|--jobs=N] [--] [LIST...]\n"
    "       vekimager-util [--brief] time [--brief]\n"
    "       vekimager-util [--brief] hash [--brief] [--] NUMBER...\n"
    "       vekimager-util --help | --version\n"
    "       vekimager-util SUBCOMMAND --help\n";
inline const std::string kSizeUsage =
    "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n";
inline const std::string kCrcUsage =
    "usage: vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag]\n"
    "                                [-z|--zero] [-j N|--jobs=N] [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn]\n"
    "                          [--ignore-missing] [-j N|--jobs=N] [--] [LIST...]\n";
inline const std::string kTimeUsage =
    "usage: vekimager-util [--brief] time [--brief]\n";
inline const std::string kHashUsage =
    "usage: vekimager-util [--brief] hash [--brief] [--] NUMBER...\n";
inline const std::string kExitStatusHelp =
    "\nExit status: 0 when every item succeeded, 1 when any failed or output could not\n"
    "be written, 2 for a usage error.\n";
// The options of size, time and hash.
inline const std::string kShortOptionsHelp =
    "\nOptions:\n"
    "      --brief  One line of the tool's own per item, none of the library's\n"
    "  -h, --help   Print this help and exit\n";
inline const std::string kToolHelp =
    "Camera tuning-data helpers: block sizes, CRC-16/ARC, time, digests.\n" + kUsage +
    "\nOptions:\n"
    "  -h, --help     Print this help and exit\n"
    "      --version  Print the version and exit\n"
    "      --brief    One line of the tool's own per item, none of the library's\n"
    "\nSubcommands:\n"
    "  size  Print the kind and byte size of each tuning-data item name\n"
    "  crc   Print the CRC-16/ARC of each file (standard input for none or -)\n"
    "  time  Print the wall-clock time of day\n"
    "  hash  Print the SHA-1 digest of each 32-bit decimal number\n" +
    kExitStatusHelp;
inline const std::string kSizeHelp =
    "Print the kind and byte size of each tuning-data item name\n" + kSizeUsage +
    "\nArguments:\n  NAME...  Item names (- reads them from standard input, one per line)\n" + kShortOptionsHelp +
    kExitStatusHelp;
inline const std::string kCrcHelp =
    "Print the CRC-16/ARC of each file (standard input for none or -)\n" + kCrcUsage +
    "\nArguments:\n  FILE...  Files to read, or with --check the CRC lists to verify\n"
    "\nOptions:\n"
    "  -c, --check           Read CRC lines (any form crc writes but -z's) and check\n"
    "                        each file\n"
    "      --quiet           With --check: no line for a file that matched\n"
    "      --status          With --check: no result lines or warnings, only why a\n"
    "                        file or a list failed; the exit status tells\n"
    "      --strict          With --check: a badly formed line fails the check\n"
    "  -w, --warn            With --check: name each badly formed line\n"
    "      --ignore-missing  With --check: skip files that do not exist\n"
    "  -b, --binary          Mark each name with * in its line (the file is read the\n"
    "                        same way); ignored with --check\n"
    "  -t, --text            Mark each name with a blank in its line, the default;\n"
    "                        ignored with --check\n"
    "      --tag             Write CRC16 (FILE) = CRC lines, none of the library's\n"
    "  -z, --zero            End each line with a NUL, not a line feed, the name not\n"
    "                        escaped; none of the library's lines\n"
    "  -j, --jobs=N          Read files on N threads, from 1 to 1024 (by default as\n"
    "                        many as the CPUs the tool may run on); the output is the\n"
    "                        same for any N\n"
    "      --brief           One line of the tool's own per item, none of the\n"
    "                        library's\n"
    "  -h, --help            Print this help and exit\n"
    "\n"
    "Of --quiet, --status and --warn the last one given wins.\n"
    "Of --binary and --text the last one given wins.\n"
    "Lists written with -z are for other programs: crc -c reads lines that end in a\n"
    "line feed.\n" +
    kExitStatusHelp;
inline const std::string kTimeHelp =
    "Print the wall-clock time of day\n" + kTimeUsage + kShortOptionsHelp + kExitStatusHelp;
inline const std::string kHashHelp =
    "Print the SHA-1 digest of each 32-bit decimal number\n" + kHashUsage +
    "\nArguments:\n  NUMBER...  Numbers from -2147483648 to 2147483647 (- reads them from standard\n"
    "             input, one per line)\n" +
    kShortOptionsHelp + kExitStatusHelp;
inline const std::string kTry = "Try 'vekimager-util --help' for more information.\n";
inline const std::string kSizeTry = "Try 'vekimager-util size --help' for more information.\n";
inline const std::string kCrcTry = "Try 'vekimager-util crc --help' for more information.\n";
inline const std::string kTimeTry = "Try 'vekimager-util time --help' for more information.\n";
inline const std::string kHashTry = "Try 'vekimager-util hash --help' for more information.\n";

#endif
