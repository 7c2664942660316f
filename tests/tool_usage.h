// The tool's usage lines as its help shows them, byte for byte: the tool's
// own (every subcommand's, then how to get help), then each subcommand's;
// and the line a usage error ends with.
#ifndef VEKIMAGER_TESTS_TOOL_USAGE_H
#define VEKIMAGER_TESTS_TOOL_USAGE_H

#include <string>

inline const std::string kUsage =
    "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n"
    "       vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag]\n"
    "                                [-z|--zero] [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn]\n"
    "                          [--ignore-missing] [--] [LIST...]\n"
    "       vekimager-util [--brief] time [--brief]\n"
    "       vekimager-util [--brief] hash [--brief] [--] NUMBER...\n"
    "       vekimager-util --help | --version\n"
    "       vekimager-util SUBCOMMAND --help\n";
inline const std::string kSizeUsage =
    "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n";
inline const std::string kCrcUsage =
    "usage: vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag]\n"
    "                                [-z|--zero] [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn]\n"
    "                          [--ignore-missing] [--] [LIST...]\n";
inline const std::string kTimeUsage =
    "usage: vekimager-util [--brief] time [--brief]\n";
inline const std::string kHashUsage =
    "usage: vekimager-util [--brief] hash [--brief] [--] NUMBER...\n";
inline const std::string kTry = "Try 'vekimager-util --help' for more information.\n";
inline const std::string kSizeTry = "Try 'vekimager-util size --help' for more information.\n";
inline const std::string kCrcTry = "Try 'vekimager-util crc --help' for more information.\n";
inline const std::string kTimeTry = "Try 'vekimager-util time --help' for more information.\n";
inline const std::string kHashTry = "Try 'vekimager-util hash --help' for more information.\n";

#endif
