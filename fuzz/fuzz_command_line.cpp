// Arbitrary words as the tool's command line (the first byte: bit 0 sets
// POSIXLY_CORRECT; then words split at NUL bytes). Reading gives help, the
// version, a usage error of the one form (the message, one line with no
// control byte, then where to find help), or a
// command that, written back as words and read again in either mode, is the
// same command. Reading the same words twice gives the same value: nothing
// of getopt_long's state is left over from one reading to the next.
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "help.h"
#include "stdout_sink.h"

// The values compared whole, as std::variant compares them.
bool operator==(const Command &a, const Command &b) {
    return a.subcommand == b.subcommand && a.options == b.options && a.jobs == b.jobs && a.operands == b.operands;
}
bool operator==(const Help &a, const Help &b) { return a.subcommand == b.subcommand; }
bool operator==(const Version &, const Version &) { return true; }
bool operator==(const UsageError &a, const UsageError &b) { return a.subcommand == b.subcommand && a.message == b.message; }

namespace {

// COMMAND as words that read back as it, program name first: its options in
// full (with their values), then "--" and its items.
std::vector<std::string> command_words(const Command &command) {
    const Syntax &sub = syntax_of(command.subcommand);
    std::vector<std::string> words = {"vekimager-util", sub.name};
    for (const OptionRow &row : sub.options)
        if (command.has(row.option))
            words.push_back(std::string("--") + row.name + (row.option == kJobs ? "=" + std::to_string(command.jobs) : ""));
    if (!command.operands.empty()) {
        words.push_back("--");
        words.insert(words.end(), command.operands.begin(), command.operands.end());
    }
    return words;
}

// WORDS as an argv of C strings, each in a heap block of exactly its size.
class Argv {
public:
    explicit Argv(const std::vector<std::string> &words) {
        for (const std::string &word : words) {
            blocks_.emplace_back(new char[word.size() + 1]);
            std::memcpy(blocks_.back().get(), word.c_str(), word.size() + 1);
            pointers_.push_back(blocks_.back().get());
        }
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(pointers_.size()) - 1; }
    char *const *argv() const { return pointers_.data(); }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<char *> pointers_;
};

// A command's operands are views into the argv it was read from: ARGVS keeps
// each argv as long as the input's checks run.
CommandLine read(const std::vector<std::string> &words, bool posix, std::list<Argv> &argvs) {
    const Argv &argv = argvs.emplace_back(words);
    const CommandLine line = read_command_line(argv.argc(), argv.argv(), posix);
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] != argv.argv()[i])
            report_mismatch("the words after reading", words[i], argv.argv()[i]);
    return line;
}

std::string joined(const std::vector<std::string> &words) {
    std::string text;
    for (const std::string &word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

std::string describe(const CommandLine &line) {
    if (const Command *command = std::get_if<Command>(&line))
        return "command: " + joined(command_words(*command));
    if (const Help *help = std::get_if<Help>(&line))
        return help_text(help->subcommand);
    if (const UsageError *error = std::get_if<UsageError>(&line))
        return usage_error_text(*error);
    return version_text();
}

bool has_control_byte(std::string_view text, bool line_feeds_too) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && (c != '\n' || line_feeds_too)) || byte == 0x7f)
            return true;
    }
    return false;
}

void check_usage_error(const UsageError &error) {
    const std::string sub = error.subcommand ? command_words(Command{*error.subcommand, 0, 0, {}})[1] : "";
    const std::string want = "vekimager-util: " + (sub.empty() ? "" : sub + ": ") + error.message +
                             "\nTry 'vekimager-util " + (sub.empty() ? "" : sub + " ") +
                             "--help' for more information.\n";
    const std::string text = usage_error_text(error);
    if (text != want)
        report_mismatch("a usage error's form", want, text);
    if (error.message.empty() || error.message[0] < 'a' || error.message[0] > 'z' ||
        has_control_byte(error.message, true))
        report_mismatch("a usage error's message: one line of lower-case text", "", error.message);
}

bool fits_80_columns(const std::string &text) {
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (end - at > 80)
            return false;
    return true;
}

void check_help(const std::string &text) {
    if (text.compare(0, 22, "Usage: vekimager-util ") != 0 || text.find("\nOptions:\n") == std::string::npos ||
        has_control_byte(text, false) || !fits_80_columns(text))
        report_mismatch("help: usage lines first, a description line and options, within 80 columns", "", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    const bool posix = (data[0] & 1) != 0;
    std::vector<std::string> words = {"vekimager-util"};
    if (size > 1) {
        std::string word;
        for (size_t i = 1; i < size; ++i) {
            if (data[i] == 0) {
                words.push_back(word);
                word.clear();
            } else {
                word += static_cast<char>(data[i]);
            }
        }
        words.push_back(word);
    }

    std::list<Argv> argvs;
    const CommandLine line = read(words, posix, argvs);
    const CommandLine again = read(words, posix, argvs);
    if (!(line == again))
        report_mismatch("the same words read twice", describe(line), describe(again));

    if (const Command *command = std::get_if<Command>(&line)) {
        const std::vector<std::string> written = command_words(*command);
        for (const bool mode : {false, true}) {
            const CommandLine back = read(written, mode, argvs);
            if (!(back == line))
                report_mismatch("a command written back and read again", joined(written), describe(back));
        }
    } else if (const UsageError *error = std::get_if<UsageError>(&line)) {
        check_usage_error(*error);
    } else if (const Help *help = std::get_if<Help>(&line)) {
        check_help(help_text(help->subcommand));
    } else if (const std::string version = version_text();
               version.rfind("vekimager-util (libvekimager_utils) ", 0) != 0 ||
               version.find("\nCopyright (C) ") == std::string::npos || version.back() != '\n' ||
               !fits_80_columns(version)) {
        report_mismatch("the version: GNU's lines within 80 columns",
                        "vekimager-util (libvekimager_utils) VERSION\nCopyright (C) ...", version);
    }
    return 0;
}
