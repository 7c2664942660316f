#include "command_line.h"

#include <getopt.h>

#include <charconv>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "escape_name.h"

namespace {

// What one getopt_long loop has read.
struct Reading {
    unsigned options = 0;
    unsigned stop = 0;  // kHelp or kVersion, which ended the reading
    unsigned jobs = 0;
    std::vector<std::string_view> operands;
    std::optional<std::string> error;
};

// getopt_long's value for ROW: its short name, or past every byte.
int value_of(const std::vector<OptionRow> &rows, size_t row) {
    return rows[row].short_name != 0 ? rows[row].short_name : 256 + static_cast<int>(row);
}

// The row of a VALUE getopt_long returned: it returns only those it was given.
const OptionRow &row_of(const std::vector<OptionRow> &rows, int value) {
    size_t row = 0;
    while (value_of(rows, row) != value)
        ++row;
    return rows[row];
}

// What getopt_long refused in WORD: BAD is its optopt. With opterr = 0 an
// unknown and an ambiguous long option both come back as '?' with optopt 0:
// the rows tell them apart. In "-c=1" the '=' is one more short option, an
// unknown one, as glibc's own message has it.
std::string option_problem(const Syntax &syntax, std::string_view word, int bad) {
    if (word.substr(0, 2) == "--") {
        if (bad != 0)
            return std::string("option \"--") + row_of(syntax.options, bad).name + "\" takes no value";
        const std::string_view name = word.substr(2, word.find('=') - 2);
        std::string matches;
        int count = 0;
        for (const OptionRow &row : syntax.options)
            if (!name.empty() && std::string_view(row.name).substr(0, name.size()) == name)
                matches += std::string(count++ == 0 ? "" : ", ") + "--" + row.name;
        if (count > 1)
            return "option " + item_in_message(word) + " is ambiguous (" + matches + ")";
        return "unknown option " + item_in_message(word);
    }
    // A '-' inside a word of short options ("-b-") is not "--": the word is named.
    return "unknown option " + item_in_message(bad == '-' ? std::string(word) : std::string{'-', static_cast<char>(bad)});
}

// A -j value: a whole number from 1 to kMaxJobs in decimal digits alone
// (from_chars takes no blank or sign into an unsigned type), or 0.
unsigned jobs_of(std::string_view text) {
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    return error == std::errc() && end == text.data() + text.size() && jobs <= kMaxJobs ? jobs : 0;
}

// Reads the options of SYNTAX in ARGV[1] to ARGV[ARGC - 1], with ORDER '-'
// (operands taken in order among them) or '+' (the first operand ends
// them). Stops at the first problem. Returns the index of the first word
// not read.
int read_options(const Syntax &syntax, int argc, char *const argv[], char order, Reading &read) {
    // ':' after ORDER: a value missing is told apart from an unknown option.
    std::string shorts{order, ':'};
    std::vector<option> longs;
    for (size_t row = 0; row < syntax.options.size(); ++row) {
        const OptionRow &option = syntax.options[row];
        if (option.short_name != 0)
            shorts += option.value != nullptr ? std::string{option.short_name, ':'} : std::string{option.short_name};
        longs.push_back({option.name, option.value != nullptr ? required_argument : no_argument, nullptr,
                         value_of(syntax.options, row)});
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    // A digit starting a word of short options begins a negative number.
    if (syntax.negative_numbers)
        shorts += "0123456789";

    opterr = 0;
    // Only 0 makes glibc start afresh, with this loop's ORDER and no rest of
    // a word of short options from the last loop.
    optind = 0;
    for (;;) {
        const int at = optind == 0 ? 1 : optind;
        const int got = getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr);
        if (got == -1)
            return optind;
        if (got == 1) {
            read.operands.push_back(optarg);
            continue;
        }
        if (syntax.negative_numbers && got >= '0' && got <= '9') {
            read.operands.push_back(argv[at]);
            // The rest of the word is the number's: getopt_long reads it a
            // byte at a time, and moves on only at its end.
            while (optind == at)
                getopt_long(argc, argv, shorts.c_str(), longs.data(), nullptr);
            if (order == '+')
                return optind;
            continue;
        }
        if (got == '?') {
            read.error = option_problem(syntax, argv[at], optopt);
            return optind;
        }
        if (got == ':') {
            const std::string_view word = argv[at];
            read.error = "option \"" +
                         (word.substr(0, 2) == "--" ? std::string("--") + row_of(syntax.options, optopt).name
                                                    : std::string{'-', static_cast<char>(optopt)}) +
                         "\" needs a value";
            return optind;
        }
        const OptionRow &row = row_of(syntax.options, got);
        if (row.option == kJobs && !(read.jobs = jobs_of(optarg))) {
            read.error = "invalid number of jobs " + item_in_message(optarg) + " (1 to " + std::to_string(kMaxJobs) + ")";
            return optind;
        }
        // As GNU tools read them, in order: help or the version ends the
        // reading where it stands.
        if (row.option == kHelp || row.option == kVersion) {
            read.stop = row.option;
            return optind;
        }
        read.options = (read.options & ~row.overrides) | row.option;
    }
}

// What the options and operands read say together, checked once all are
// read, as GNU tools check them: an operand missing or not wanted, an option
// without the one it needs or with one it refuses.
std::optional<std::string> combination_problem(const Syntax &syntax, const Reading &read) {
    if (syntax.operand == nullptr && !read.operands.empty())
        return "unexpected argument " + item_in_message(read.operands[0]);
    if (syntax.operand_required && read.operands.empty())
        return std::string("missing ") + syntax.operand;
    for (const OptionRow &row : syntax.options) {
        if ((read.options & row.option) == 0)
            continue;
        for (const OptionRow &other : syntax.options) {
            if (row.needs != 0 && (read.options & row.needs) == 0 && other.option == row.needs)
                return std::string("the --") + row.name + " option is meaningful only with --" + other.name;
            if ((row.refuses & other.option & read.options) != 0)
                return std::string("the --") + row.name + " option is not allowed with --" + other.name;
        }
    }
    return std::nullopt;
}

}  // namespace

CommandLine read_command_line(int argc, char *const argv[], bool posixly_correct) {
    Reading tool;
    const int subcommand_at = read_options(tool_syntax(), argc, argv, '+', tool);
    if (tool.error)
        return UsageError{std::nullopt, *tool.error};
    if (tool.stop == kHelp)
        return Help{std::nullopt};
    if (tool.stop == kVersion)
        return Version{};
    if (subcommand_at >= argc)
        return UsageError{std::nullopt, "missing subcommand"};

    const std::vector<Syntax> &syntaxes = subcommand_syntaxes();
    const auto found = std::find_if(syntaxes.begin(), syntaxes.end(), [&](const Syntax &syntax) {
        return std::strcmp(syntax.name, argv[subcommand_at]) == 0;
    });
    if (found == syntaxes.end())
        return UsageError{std::nullopt, "unknown subcommand " + item_in_message(argv[subcommand_at])};
    const Subcommand subcommand = *found->subcommand;

    // The subcommand's name stands where getopt_long expects the program's.
    Reading read;
    read.options = tool.options;
    read.operands.reserve(static_cast<size_t>(argc - subcommand_at));
    const int rest = subcommand_at + read_options(*found, argc - subcommand_at, argv + subcommand_at,
                                                  posixly_correct ? '+' : '-', read);
    if (read.error)
        return UsageError{subcommand, *read.error};
    if (read.stop == kHelp)
        return Help{subcommand};
    read.operands.insert(read.operands.end(), argv + rest, argv + argc);
    if (const std::optional<std::string> problem = combination_problem(*found, read))
        return UsageError{subcommand, *problem};
    return Command{subcommand, read.options, read.jobs, std::move(read.operands)};
}
