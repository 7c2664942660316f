#include "command_line.h"

#include <getopt.h>

#include <cstring>
#include <string_view>

#include "command_table.h"
#include "escape_name.h"
#include "program.h"

namespace {

// What one getopt_long loop has read.
struct Reading {
    unsigned flags = 0;
    unsigned ends = 0;  // kHelp or kVersion, whichever came first
    std::vector<std::string> items;
    std::optional<std::string> error;
};

std::string quoted(std::string_view word) { return "\"" + shown(word) + "\""; }

// getopt_long's value for ROW: its letter, or past every byte.
int value_of(const std::vector<OptionRule> &rules, size_t row) {
    return rules[row].letter != 0 ? rules[row].letter : 256 + static_cast<int>(row);
}

const OptionRule *rule_of(const std::vector<OptionRule> &rules, int value) {
    for (size_t row = 0; row < rules.size(); ++row)
        if (value_of(rules, row) == value)
            return &rules[row];
    return nullptr;
}

// What getopt_long refused in WORD: BAD is its optopt, or the character it
// returned that no rule has; LETTER is BAD's place in a word of short
// options. With opterr = 0 an unknown and an ambiguous long option both come
// back as '?' with optopt 0: the rules tell them apart.
std::string option_problem(const Context &context, std::string_view word, int bad, size_t letter) {
    if (word.substr(0, 2) == "--") {
        if (const OptionRule *rule = bad != 0 ? rule_of(context.options, bad) : nullptr)
            return std::string("option \"--") + rule->name + "\" takes no value";
        const std::string_view name = word.substr(2, word.find('=') - 2);
        std::string matches;
        int count = 0;
        for (const OptionRule &rule : context.options)
            if (!name.empty() && std::string_view(rule.name).substr(0, name.size()) == name)
                matches += std::string(count++ == 0 ? "" : ", ") + "--" + rule.name;
        if (count > 1)
            return "option " + quoted(word) + " is ambiguous (" + matches + ")";
        return "unknown option " + quoted(word);
    }
    if (bad == '-')  // not "--", which ends the options
        return "unknown option " + quoted(word);
    if (bad == '=' && letter > 1)
        return std::string("option \"-") + word[letter - 1] + "\" takes no value";
    return "unknown option " + quoted(std::string(1, '-') + static_cast<char>(bad));
}

// Reads the options of CONTEXT in ARGV[1] to ARGV[ARGC - 1], with ORDER '-'
// (items taken in order among them) or '+' (the first item ends them).
// Stops at the first problem. Returns the index of the first word not read.
int read_options(const Context &context, int argc, char *const argv[], char order, Reading &read) {
    std::string letters(1, order);
    std::vector<option> longs;
    for (size_t row = 0; row < context.options.size(); ++row) {
        const OptionRule &rule = context.options[row];
        if (rule.letter != 0)
            letters += rule.letter;
        longs.push_back({rule.name, no_argument, nullptr, value_of(context.options, row)});
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    // A digit starting a word of short options begins a negative number.
    if (context.negative_numbers)
        letters += "0123456789";

    opterr = 0;
    // Only 0 makes glibc start afresh, with this loop's ORDER and no rest of
    // a word of short options from the last loop.
    optind = 0;
    int word = 0;  // the word of the last call, and the place in it
    size_t letter = 0;
    for (;;) {
        const int at = optind == 0 ? 1 : optind;
        const int got = getopt_long(argc, argv, letters.c_str(), longs.data(), nullptr);
        if (got == -1)
            return optind;
        letter = at == word ? letter + 1 : 1;
        word = at;
        if (got == 1) {
            read.items.push_back(optarg);
            continue;
        }
        if (context.negative_numbers && got >= '0' && got <= '9' && letter == 1) {
            read.items.push_back(argv[at]);
            while (optind == at && getopt_long(argc, argv, letters.c_str(), longs.data(), nullptr) != -1) {
            }
            if (order == '+')
                return optind;
            continue;
        }
        const OptionRule *rule = got == '?' ? nullptr : rule_of(context.options, got);
        if (rule == nullptr) {
            read.error = option_problem(context, argv[at], got == '?' ? optopt : got, letter);
            return optind;
        }
        if (rule->sets == kHelp || rule->sets == kVersion) {
            if (read.ends == 0)
                read.ends = rule->sets;
        } else {
            read.flags = (read.flags & ~rule->clears) | rule->sets;
        }
    }
}

// What the words after the options say, checked once all options are read,
// as GNU tools check their operands.
std::optional<std::string> items_problem(const Context &context, const Reading &read) {
    if (context.items == nullptr && !read.items.empty())
        return "unexpected argument " + quoted(read.items[0]);
    if (context.items_required && read.items.empty())
        return std::string("missing ") + context.items;
    for (const OptionRule &rule : context.options) {
        if ((read.flags & rule.sets) == 0)
            continue;
        for (const OptionRule &other : context.options) {
            if (rule.needs != 0 && (read.flags & rule.needs) == 0 && other.sets == rule.needs)
                return std::string("the --") + rule.name + " option is meaningful only with --" + other.name;
            if ((rule.refuses & other.sets & read.flags) != 0)
                return std::string("the --") + rule.name + " option is not allowed with --" + other.name;
        }
    }
    return std::nullopt;
}

}  // namespace

CommandLine read_command_line(int argc, char *const argv[], bool posixly_correct) {
    Reading tool;
    const int named = read_options(tool_context(), argc, argv, '+', tool);
    if (tool.error)
        return UsageError{std::nullopt, *tool.error};
    if (tool.ends == kHelp)
        return Help{std::nullopt};
    if (tool.ends == kVersion)
        return Version{};
    if (named >= argc)
        return UsageError{std::nullopt, "missing subcommand"};

    const Context *sub = nullptr;
    for (const Context &context : subcommand_contexts())
        if (std::strcmp(context.name, argv[named]) == 0)
            sub = &context;
    if (sub == nullptr)
        return UsageError{std::nullopt, "unknown subcommand " + quoted(argv[named])};

    // The subcommand's name stands where getopt_long expects the program's.
    Reading read;
    read.flags = tool.flags;
    const int rest = named + read_options(*sub, argc - named, argv + named, posixly_correct ? '+' : '-', read);
    if (read.error)
        return UsageError{sub->id, *read.error};
    if (read.ends == kHelp)
        return Help{sub->id};
    read.items.insert(read.items.end(), argv + rest, argv + argc);
    if (const std::optional<std::string> problem = items_problem(*sub, read))
        return UsageError{sub->id, *problem};
    return Command{*sub->id, read.flags, read.items};
}
