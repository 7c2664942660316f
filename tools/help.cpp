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
    size_t column = text.size();
    for (size_t at = 0; at < help.size();) {
        const size_t end = std::min(help.find(' ', at), help.size());
        const std::string_view word = help.substr(at, end - at);
        at = end + 1;
        const size_t blank = text.back() == ' ' ? 0 : 1;
        if (column > indent && column + blank + word.size() > kWidth) {
            text += "\n" + std::string(indent, ' ');
            column = indent;
        } else {
            text += std::string(blank, ' ');
            column += blank;
        }
        text += word;
        column += word.size();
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

// The usage lines of a subcommand, or with null the tool's: every
// subcommand's, then its own.
std::string usage_text(const Syntax *syntax) {
    std::string text;
    if (syntax != nullptr) {
        text = syntax->usage;
    } else {
        for (const Syntax &sub : subcommand_syntaxes())
            text += sub.usage;
        text += tool_syntax().usage;
    }
    return text.replace(0, 7, "usage: ");
}

}  // namespace

std::string help_text(std::optional<Subcommand> subcommand) {
    const Syntax &syntax = subcommand ? syntax_of(*subcommand) : tool_syntax();
    std::string text = std::string(syntax.description) + "\n" + usage_text(subcommand ? &syntax : nullptr);
    if (syntax.operand != nullptr)
        text += "\nArguments:\n" + rows({{std::string(syntax.operand) + "...", syntax.operand_help}});
    std::vector<std::pair<std::string, std::string>> options;
    for (const OptionRow &row : syntax.options)
        options.emplace_back((row.short_name != 0 ? std::string("-") + row.short_name + ", " : "    ") +
                                 std::string("--") + row.name,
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

std::string version_text() { return std::string(kProgram) + " " VEKIMAGER_VERSION "\n"; }

std::string usage_error_text(const UsageError &error) {
    const Syntax *syntax = error.subcommand ? &syntax_of(*error.subcommand) : nullptr;
    const std::string where = syntax != nullptr ? std::string(syntax->name) + ": " : "";
    return std::string(kProgram) + ": " + where + error.message + "\nTry '" + kProgram + " " +
           (syntax != nullptr ? std::string(syntax->name) + " " : "") + "--help' for more information.\n";
}
