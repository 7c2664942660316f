// The tool's usage lines as its usage errors and help show them, byte for
// byte: the tool's own (every subcommand's and the help's), then each
// subcommand's.
#ifndef VEKIMAGER_TESTS_TOOL_USAGE_H
#define VEKIMAGER_TESTS_TOOL_USAGE_H

#include <string>

inline const std::string kUsage =
    "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n"
    "       vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag] [-z|--zero]\n"
    "                                [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn] [--ignore-missing]\n"
    "                          [--] [LIST...]\n"
    "       vekimager-util [--brief] time [--brief]\n"
    "       vekimager-util [--brief] hash [--brief] [--] NUMBER...\n"
    "       vekimager-util --help | --version    (SUBCOMMAND --help for one subcommand)\n";
inline const std::string kSizeUsage = "usage: vekimager-util [--brief] size [--brief] [--] NAME...\n";
inline const std::string kCrcUsage =
    "usage: vekimager-util [--brief] crc [--brief] [-b|--binary|-t|--text] [--tag] [-z|--zero]\n"
    "                                [--] [FILE...]\n"
    "       vekimager-util crc -c|--check [--quiet] [--status] [--strict] [-w|--warn] [--ignore-missing]\n"
    "                          [--] [LIST...]\n";
inline const std::string kTimeUsage = "usage: vekimager-util [--brief] time [--brief]\n";
inline const std::string kHashUsage = "usage: vekimager-util [--brief] hash [--brief] [--] NUMBER...\n";

#endif
