// The tool's help texts, byte for byte, each written here once: the usage
// lines, the tool's own (every subcommand's, then how to get help) and each
// subcommand's; each whole help, in GNU's order (the usage lines, then the
// description, then the options); the version; and the line a usage error
// ends with.
#ifndef VEKIMAGER_TESTS_TOOL_USAGE_H
#define VEKIMAGER_TESTS_TOOL_USAGE_H

#include <string>

// Stands above kToolHelp, which starts with it: these strings are built at start-up in the order
// they are written, so one moved below its user would be read before it exists. Each synopsis
// after the first starts with "  or:  ", as wide as "Usage: ", which keeps the columns in line.
inline const std::string kUsage =
    "Usage: vekimager-util [--brief] size [--brief] [--] NAME...\n"
    "  or:  vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag]\n"
    "                                [-z|--zero] [-j N|--jobs=N] [--] [FILE...]\n"
    "  or:  vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn]\n"
    "                          [--ignore-missing] [-j N|--jobs=N] [--] [LIST...]\n"
    "  or:  vekimager-util [--brief] time [--brief]\n"
    "  or:  vekimager-util [--brief] hash [--brief] [--] NUMBER...\n"
    "  or:  vekimager-util --help | --version\n"
    "  or:  vekimager-util SUBCOMMAND --help\n";
// The same synopsis as in kUsage, written out a second time. A change to the arguments of size has
// to be made in both.
inline const std::string kSizeUsage =
    "Usage: vekimager-util [--brief] size [--brief] [--] NAME...\n";
// Both forms of crc, as in kUsage. There the first one starts with "  or:  " and here with "Usage:
// "; both are seven characters wide, so the indented lines that follow them are the same in either
// place.
inline const std::string kCrcUsage =
    "Usage: vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag]\n"
    "                                [-z|--zero] [-j N|--jobs=N] [--] [FILE...]\n"
    "  or:  vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn]\n"
    "                          [--ignore-missing] [-j N|--jobs=N] [--] [LIST...]\n";
// Matches the time entry in kUsage but for its first seven characters.
inline const std::string kTimeUsage =
    "Usage: vekimager-util [--brief] time [--brief]\n";
// Matches the hash entry in kUsage in the same way.
inline const std::string kHashUsage =
    "Usage: vekimager-util [--brief] hash [--brief] [--] NUMBER...\n";
// Starts with a line feed, which puts a blank line between it and whatever help it closes. Each
// whole help below ends with it.
inline const std::string kExitStatusHelp =
    "\nExit status: 0 when every item succeeded, 1 when any failed or output could not\n"
    "be written, 2 for a usage error.\n";
// The options of size, time and hash.
inline const std::string kShortOptionsHelp =
    "\nOptions:\n"
    "      --brief  one line of the tool's own per item, none of the library's\n"
    "  -h, --help   display this help and exit\n";
// The literals side by side merge before any + is applied, so each + has a std::string on one
// side; a + between two bare literals would not compile. The four subcommand lines repeat the
// descriptions that start the helps below, so a new wording has to go into both places.
inline const std::string kToolHelp =
    kUsage + "Camera tuning-data helpers: block sizes, CRC-16/ARC, time, digests.\n"
    "\nOptions:\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "      --brief    one line of the tool's own per item, none of the library's\n"
    "\nSubcommands:\n"
    "  size  Print the kind and byte size of each tuning-data item name\n"
    "  crc   Print the CRC-16/ARC of each file (standard input for none or -)\n"
    "  time  Print the wall-clock time of day\n"
    "  hash  Print the SHA-1 digest of each 32-bit decimal number\n" +
    kExitStatusHelp;
// Put together from the usage line, the description, the arguments, then the shared options and
// exit status.
inline const std::string kSizeHelp =
    kSizeUsage + "Print the kind and byte size of each tuning-data item name\n"
    "\nArguments:\n  NAME...  item names (- reads them from standard input, one per line)\n" + kShortOptionsHelp +
    kExitStatusHelp;
// Has an option list of its own in place of kShortOptionsHelp, because its longer option names
// need a wider first column. --brief and --help are therefore described here again, and a change
// to their shared wording has to be made here too.
inline const std::string kCrcHelp =
    kCrcUsage + "Print the CRC-16/ARC of each file (standard input for none or -)\n"
    "\nArguments:\n  FILE...  files to read, or with --check the CRC lists to verify\n"
    "\nOptions:\n"
    "  -c, --check           read CRC lines (any form crc writes but -z's) and check\n"
    "                        each file\n"
    "      --quiet           with --check: no line for a file that matched\n"
    "      --status          with --check: no result lines or warnings, only why a\n"
    "                        file or a list failed; the exit status tells\n"
    "      --strict          with --check: a badly formed line fails the check\n"
    "  -w, --warn            with --check: name each badly formed line\n"
    "      --ignore-missing  with --check: skip files that do not exist\n"
    "  -b, --binary          mark each name with * in its line (the file is read the\n"
    "                        same way); ignored with --check\n"
    "  -t, --text            mark each name with a blank in its line, the default;\n"
    "                        ignored with --check\n"
    "      --tag             write CRC16 (FILE) = CRC lines, none of the library's\n"
    "  -z, --zero            end each line with a NUL, not a line feed, the name not\n"
    "                        escaped; none of the library's lines\n"
    "  -j, --jobs=N          read files on N threads, from 1 to 1024 (by default as\n"
    "                        many as the CPUs the tool may run on); the output is the\n"
    "                        same for any N\n"
    "      --brief           one line of the tool's own per item, none of the\n"
    "                        library's\n"
    "  -h, --help            display this help and exit\n"
    "\n"
    "Of --quiet, --status and --warn the last one given wins.\n"
    "Of --binary and --text the last one given wins.\n"
    "Lists written with -z are for other programs: crc -c reads lines that end in a\n"
    "line feed.\n" +
    kExitStatusHelp;
// Has no arguments section, since time takes no items.
inline const std::string kTimeHelp =
    kTimeUsage + "Print the wall-clock time of day\n" + kShortOptionsHelp + kExitStatusHelp;
// The range named here is that of a 32-bit signed integer, the same limits that parse_int32 keeps
// to.
inline const std::string kHashHelp =
    kHashUsage + "Print the SHA-1 digest of each 32-bit decimal number\n"
    "\nArguments:\n  NUMBER...  numbers from -2147483648 to 2147483647 (- reads them from standard\n"
    "             input, one per line)\n" +
    kShortOptionsHelp + kExitStatusHelp;
// GNU's form: program, package and the build's project version, then the
// copyright and the licence.
inline const std::string kVersionText =
    "vekimager-util (libvekimager_utils) " VEKIMAGER_VERSION "\n"
    "Copyright (C) 2026 The libvekimager_utils authors.\n"
    "License: Apache License 2.0 <https://www.apache.org/licenses/LICENSE-2.0>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
// Points to the tool's own help; the four after it each point to the help of one subcommand.
inline const std::string kTry = "Try 'vekimager-util --help' for more information.\n";
inline const std::string kSizeTry = "Try 'vekimager-util size --help' for more information.\n";
inline const std::string kCrcTry = "Try 'vekimager-util crc --help' for more information.\n";
inline const std::string kTimeTry = "Try 'vekimager-util time --help' for more information.\n";
inline const std::string kHashTry = "Try 'vekimager-util hash --help' for more information.\n";

#endif
