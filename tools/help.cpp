#include "help.h"

#include <algorithm>
#include <string_view>

#include "program.h"

namespace {

constexpr char kExitStatus[] =
    "Exit status: 0 when every item succeeded, 1 when any failed or output could not\n"
    "be written, 2 for a usage error.\n";
// Every line of a column of help breaks between words before it passes this.
constexpr size_t kWidth = 80;

// TEXT, then the words of HELP each after a blank, broken before a word that
// would pass the width onto a line of INDENT blanks; with a line feed.
std::string wrapped(std::string text, std::string_view help, size_t indent) {
    for (size_t at = 0; at < help.size();) {
        const size_t end = std::min(help.find(' ', at), help.size());
        const std::string_view word = help.substr(at, end - at);
        at = end + 1;
        const size_t column = text.size() - (text.rfind('\n') + 1);  // npos + 1 is 0
        const size_t blank = text.back() == ' ' ? 0 : 1;
        if (column > indent && column + blank + word.size() > kWidth)
            text += "\n" + std::string(indent, ' ');
        else
            text += std::string(blank, ' ');
        text += word;
    }
    return text + "\n";
}

// "  LEFT  HELP" rows, the helps in one column.
std::string rows(const std::vector<std::pair<std::string, std::string>> &rows) {
    size_t width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.first.size());
    std::string text;
    for (const auto &[left, help] : rows)
        text += wrapped("  " + left + std::string(width - left.size() + 2, ' '), help, width + 4);
    return text;
}

}  // namespace

std::string help_text(std::optional<Subcommand> subcommand) {
    const Syntax &syntax = subcommand ? syntax_of(*subcommand) : tool_syntax();
    // The tool's usage lines are every subcommand's, then its own.
    std::string usage = subcommand ? syntax.usage : "";
    if (!subcommand) {
        for (const Syntax &sub : subcommand_syntaxes())
            usage += sub.usage;
        usage += syntax.usage;
    }
    std::string text = usage.replace(0, 7, "Usage: ") + syntax.description + "\n";
    if (syntax.operand != nullptr)
        text += "\nArguments:\n" + rows({{std::string(syntax.operand) + "...", syntax.operand_help}});
    std::vector<std::pair<std::string, std::string>> options;
    for (const OptionRow &row : syntax.options)
        options.emplace_back((row.short_name != 0 ? std::string("-") + row.short_name + ", " : "    ") +
                                 std::string("--") + row.name + (row.value != nullptr ? std::string("=") + row.value : ""),
                             row.help);
    text += "\nOptions:\n" + rows(options);
    if (*syntax.notes != '\0')
        text += "\n" + std::string(syntax.notes);
    if (!subcommand) {
        std::vector<std::pair<std::string, std::string>> subcommands;
        for (const Syntax &sub : subcommand_syntaxes())
            subcommands.emplace_back(sub.name, sub.description);
        text += "\nSubcommands:\n" + rows(subcommands);
    }
    return text + "\n" + kExitStatus;
}

// As GNU's coding standards lay out --version: the program, its package and
// version, then the copyright and the licence.
std::string version_text() {
    return std::string(kProgram) +
           " (libvekimager_utils) " VEKIMAGER_VERSION "\n"
           "Copyright (C) 2026 The libvekimager_utils authors.\n"
           "License: Apache License 2.0 <https://www.apache.org/licenses/LICENSE-2.0>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string usage_error_text(const UsageError &error) {
    const Syntax *syntax = error.subcommand ? &syntax_of(*error.subcommand) : nullptr;
    const std::string where = syntax != nullptr ? std::string(syntax->name) + ": " : "";
    return std::string(kProgram) + ": " + where + error.message + "\nTry '" + kProgram + " " +
           (syntax != nullptr ? std::string(syntax->name) + " " : "") + "--help' for more information.\n";
}
