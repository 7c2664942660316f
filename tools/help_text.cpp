/*
 * Builds, as one string, what is written when the parsed command line asks for help or the
 * version, or is wrong. reply_without_running picks the text by the alternative that the
 * CommandLine holds, adds its stream and exit status, and returns nothing for any other
 * alternative. Help and usage errors both take their usage lines from usage_text, so the two
 * agree. A context without an id stands for the tool itself, whose help also lists the
 * subcommands.
 */
#include "help_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "command_table.h"
#include "program.h"

namespace {

const char *const kExitStatus =
    "Exit status: 0 when every item succeeded, 1 when any failed or output could not be written, 2 for a "
    "usage error.\n";

// CONTEXT's usage lines; the tool's are every subcommand's, then its own.
std::string usage_text(const Context &context) {
    std::vector<const char *> lines;
    if (!context.id)
        for (const Context &sub : subcommand_contexts())
            lines.insert(lines.end(), sub.usage.begin(), sub.usage.end());
    lines.insert(lines.end(), context.usage.begin(), context.usage.end());

    const std::string program = std::string(kProgram) + " ";
    std::string text;
    for (const char *line : lines) {
        text += text.empty() ? "usage: " : "       ";
        // A line feed inside a usage line continues it under the text after its first word: for a
        // line that starts with "hash ", the indent is 7 for "usage: ", then the program's name
        // and its blank, then 4 + 1.
        const std::string indent(std::strlen("usage: ") + program.size() + std::strcspn(line, " ") + 1, ' ');
        text += program;
        for (const char *at = line; *at != '\0'; ++at)
            text += *at == '\n' ? "\n" + indent : std::string(1, *at);
        text += '\n';
    }
    return text;
}

// "  LEFT  HELP" rows, the helps in one column.
std::string rows(const std::vector<std::pair<std::string, std::string>> &rows) {
    // Ends as the longest LEFT's size, so that the subtraction below cannot wrap and even the
    // longest row keeps two blanks before its help.
    size_t width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.first.size());
    std::string text;
    for (const auto &[left, help] : rows)
        text += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
    return text;
}

std::string help_text(const Context &context) {
    std::string text = std::string(context.description) + "\n" + usage_text(context);
    if (context.items != nullptr)
        text += "\nArguments:\n" + rows({{std::string(context.items) + "...", context.items_help}});
    std::vector<std::pair<std::string, std::string>> options;
    // An option without a letter gets four blanks, as wide as "-x, ", so that the long names line
    // up.
    for (const OptionRule &rule : context.options)
        options.emplace_back((rule.letter != 0 ? std::string("-") + rule.letter + ", " : std::string("    ")) + "--" +
                                 rule.name,
                             rule.help);
    text += "\nOptions:\n" + rows(options);
    if (!context.id) {
        std::vector<std::pair<std::string, std::string>> subcommands;
        for (const Context &sub : subcommand_contexts())
            subcommands.emplace_back(sub.name, sub.description);
        text += "\nSubcommands:\n" + rows(subcommands);
    }
    return text + "\n" + kExitStatus;
}

}  // namespace

std::optional<Reply> reply_without_running(const CommandLine &line) {
    if (const Help *help = std::get_if<Help>(&line))
        return Reply{help_text(context_of(help->of)), false, 0};
    if (std::holds_alternative<Version>(line))
        return Reply{std::string(kProgram) + " " VEKIMAGER_VERSION "\n", false, 0};
    if (const UsageError *error = std::get_if<UsageError>(&line)) {
        const Context &context = context_of(error->in);
        const std::string where = context.name != nullptr ? std::string(context.name) + ": " : "";
        return Reply{std::string(kProgram) + ": " + where + error->message + "\n" + usage_text(context), true,
                     kExitUsage};
    }
    return std::nullopt;
}
