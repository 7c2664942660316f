#include "help.h"

#include <algorithm>
#include <string_view>

#include "program.h"

namespace {

constexpr char kExitStatus[] =
    "Exit status: 0 when every item succeeded, 1 when any failed or output could not be written, 2 for a "
    "usage error.";
// Every line of help breaks between words before it passes this column.
constexpr size_t kWidth = 80;

std::string usage_word(const OptionRow &row) {
    std::string word = row.short_name != 0 ? std::string("-") + row.short_name + "|" : "";
    return word + "--" + row.name;
}

bool is_shared(const OptionRow &row) {
    for (const OptionRow &tool : tool_syntax().options)
        if (tool.option == row.option && tool.option != kHelp)
            return true;
    return false;
}

// "[--] NAME..." or "[--] [NAME...]", one word for the line breaks.
std::string operand_word(const char *operand, bool required) {
    const std::string name = std::string(operand) + "...";
    return "[--] " + (required ? name : "[" + name + "]");
}

// TEXT, then WORDS each after a blank (none where TEXT ends in one), broken
// before a word that would pass the width onto a line of INDENT blanks;
// with a line feed.
std::string wrapped(std::string text, const std::vector<std::string> &words, size_t indent) {
    size_t column = text.size();
    for (const std::string &word : words) {
        const size_t blank = text.empty() || text.back() == ' ' ? 0 : 1;
        if (column > indent && column + blank + word.size() > kWidth) {
            text += "\n" + std::string(indent, ' ') + word;
            column = indent + word.size();
        } else {
            text += std::string(blank, ' ') + word;
            column += blank + word.size();
        }
    }
    return text + "\n";
}

using Words = std::vector<std::string>;

Words words_of(std::string_view text) {
    Words words;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// A subcommand's usage lines: its options outside check mode, the options
// shared with the tool first and on both sides of its name; then check
// mode's, where it has one.
std::vector<Words> subcommand_usage(const Syntax &syntax) {
    Words shared, check = {syntax.name};
    for (const OptionRow &row : syntax.options)
        if (is_shared(row))
            shared.push_back("[" + usage_word(row) + "]");
    Words plain = shared;
    plain.push_back(syntax.name);
    plain.insert(plain.end(), shared.begin(), shared.end());
    for (const OptionRow &row : syntax.options) {
        Words &words = row.option == kCheck || row.needs == kCheck ? check : plain;
        if (row.option == kCheck)
            words.push_back(usage_word(row));
        else if (row.alternative)
            words.back().insert(words.back().size() - 1, "|" + usage_word(row));
        else if (row.option != kHelp && !is_shared(row))
            words.push_back("[" + usage_word(row) + "]");
    }
    if (syntax.operand != nullptr)
        plain.push_back(operand_word(syntax.operand, syntax.operand_required));
    std::vector<Words> lines = {plain};
    if (check.size() > 1) {
        check.push_back(operand_word(syntax.check_operand, false));
        lines.push_back(check);
    }
    return lines;
}

// The usage of a subcommand, or with null the tool's: every subcommand's,
// then a line of the options that end the reading. Each line goes on under
// its second word.
std::string usage_text(const Syntax *syntax) {
    std::vector<Words> lines;
    for (const Syntax &sub : subcommand_syntaxes()) {
        if (syntax == nullptr || syntax == &sub) {
            const std::vector<Words> own = subcommand_usage(sub);
            lines.insert(lines.end(), own.begin(), own.end());
        }
    }
    if (syntax == nullptr) {
        Words stops;
        for (const OptionRow &row : tool_syntax().options) {
            if (row.option != kHelp && row.option != kVersion)
                continue;
            if (!stops.empty())
                stops.push_back("|");
            stops.push_back(std::string("--") + row.name);
        }
        lines.push_back(stops);
        lines.push_back({"SUBCOMMAND", "--help"});
    }
    std::string text;
    for (const Words &words : lines) {
        const std::string head = (text.empty() ? "usage: " : "       ") + std::string(kProgram) + " " + words[0];
        text += wrapped(head, Words(words.begin() + 1, words.end()), head.size() + 1);
    }
    return text;
}

// "  LEFT  HELP" rows, the helps in one column.
std::string rows(const std::vector<std::pair<std::string, std::string>> &rows) {
    size_t width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.first.size());
    std::string text;
    for (const auto &[left, help] : rows)
        text += wrapped("  " + left + std::string(width - left.size() + 2, ' '), words_of(help), width + 4);
    return text;
}

// "Of --A, --B and --C the last one given wins." for each group of options
// that turn one another off.
std::string last_wins_notes(const Syntax &syntax) {
    std::string text;
    unsigned noted = 0;
    for (const OptionRow &row : syntax.options) {
        if (row.overrides == 0 || (noted & row.option) != 0)
            continue;
        Words names;
        for (const OptionRow &other : syntax.options)
            if (&other == &row || ((row.overrides & other.option) != 0 && (other.overrides & row.option) != 0))
                names.push_back(std::string("--") + other.name);
        noted |= row.option | row.overrides;
        if (names.size() < 2)
            continue;
        std::string list = names[0];
        for (size_t i = 1; i < names.size(); ++i)
            list += (i + 1 == names.size() ? " and " : ", ") + names[i];
        text += wrapped("", words_of("Of " + list + " the last one given wins."), 0);
    }
    return text;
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
    std::string notes = last_wins_notes(syntax);
    for (const char *note : syntax.notes)
        notes += wrapped("", words_of(note), 0);
    if (!notes.empty())
        text += "\n" + notes;
    if (!subcommand) {
        std::vector<std::pair<std::string, std::string>> subcommands;
        for (const Syntax &sub : subcommand_syntaxes())
            subcommands.emplace_back(sub.name, sub.description);
        text += "\nSubcommands:\n" + rows(subcommands);
    }
    return text + "\n" + wrapped("", words_of(kExitStatus), 0);
}

std::string version_text() { return std::string(kProgram) + " " VEKIMAGER_VERSION "\n"; }

std::string usage_error_text(const UsageError &error) {
    const Syntax *syntax = error.subcommand ? &syntax_of(*error.subcommand) : nullptr;
    const std::string where = syntax != nullptr ? std::string(syntax->name) + ": " : "";
    return std::string(kProgram) + ": " + where + error.message + "\nTry '" + kProgram + " " +
           (syntax != nullptr ? std::string(syntax->name) + " " : "") + "--help' for more information.\n";
}
