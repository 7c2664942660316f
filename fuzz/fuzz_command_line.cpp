// Arbitrary words as the tool's command line (the first byte: bit 0 sets
// POSIXLY_CORRECT; then words split at NUL bytes). Reading gives help, the
// version, a usage error of the one form (the message, one line with no
// control byte, then the usage that help shows, status 2 on stderr), or a
// command that, written back as words and read again in either mode, is the
// same command. Reading the same words twice gives the same value: nothing
// of getopt_long's state is left over from one reading to the next.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "command_table.h"
#include "help_text.h"
#include "stdout_sink.h"

// The values compared whole, as std::variant compares them.
bool operator==(const Command &a, const Command &b) {
    return a.subcommand == b.subcommand && a.flags == b.flags && a.items == b.items;
}
bool operator==(const Help &a, const Help &b) { return a.of == b.of; }
bool operator==(const Version &, const Version &) { return true; }
bool operator==(const UsageError &a, const UsageError &b) { return a.in == b.in && a.message == b.message; }

namespace {

// COMMAND as words that read back as it, program name first: its options in
// full, then "--" and its items.
std::vector<std::string> command_words(const Command &command) {
    const Context &sub = context_of(command.subcommand);
    std::vector<std::string> words = {"vekimager-util", sub.name};
    for (const OptionRule &rule : sub.options)
        if ((command.flags & rule.sets) != 0)
            words.push_back(std::string("--") + rule.name);
    if (!command.items.empty()) {
        words.push_back("--");
        words.insert(words.end(), command.items.begin(), command.items.end());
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

CommandLine read(const std::vector<std::string> &words, bool posix) {
    const Argv argv(words);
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
    const std::optional<Reply> reply = reply_without_running(line);
    return reply ? reply->text : "(no reply)";
}

bool has_control_byte(std::string_view text, bool line_feeds_too) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && (c != '\n' || line_feeds_too)) || byte == 0x7f)
            return true;
    }
    return false;
}

// The usage lines in the help of CONTEXT: from its second line to the blank one.
std::string usage_in_help(const std::optional<Subcommand> &context) {
    const std::string help = reply_without_running(Help{context})->text;
    const size_t start = help.find('\n') + 1;
    return help.substr(start, help.find("\n\n") + 1 - start);
}

void check_usage_error(const UsageError &error, const Reply &reply) {
    if (!reply.on_stderr || reply.status != 2)
        report_mismatch("a usage error's stream and status", "stderr, 2",
                        std::string(reply.on_stderr ? "stderr, " : "stdout, ") + std::to_string(reply.status));
    std::string where = "vekimager-util: ";
    if (error.in)
        where += command_words(Command{*error.in, 0, {}})[1] + ": ";
    const std::string want = where + error.message + "\n" + usage_in_help(error.in);
    if (reply.text != want)
        report_mismatch("a usage error's form", want, reply.text);
    if (error.message.empty() || error.message[0] < 'a' || error.message[0] > 'z' ||
        has_control_byte(error.message, true))
        report_mismatch("a usage error's message: one line of lower-case text", "", error.message);
}

void check_help(const Reply &reply) {
    const std::string &text = reply.text;
    const size_t first = text.find('\n');
    if (reply.on_stderr || reply.status != 0 || first == std::string::npos ||
        text.compare(first + 1, 22, "usage: vekimager-util ") != 0 || text.find("\nOptions:\n") == std::string::npos ||
        has_control_byte(text, false))
        report_mismatch("help: a description line, usage lines and options, status 0 on stdout", "", text);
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

    const CommandLine line = read(words, posix);
    const CommandLine again = read(words, posix);
    if (!(line == again))
        report_mismatch("the same words read twice", describe(line), describe(again));

    const std::optional<Reply> reply = reply_without_running(line);
    if (const Command *command = std::get_if<Command>(&line)) {
        if (reply)
            report_mismatch("a reply to a command", "", reply->text);
        const std::vector<std::string> written = command_words(*command);
        for (const bool mode : {false, true}) {
            const CommandLine back = read(written, mode);
            if (!(back == line))
                report_mismatch("a command written back and read again", joined(written), describe(back));
        }
    } else if (!reply) {
        report_mismatch("a reply", "help, version or a usage error", "nothing");
    } else if (const UsageError *error = std::get_if<UsageError>(&line)) {
        check_usage_error(*error, *reply);
    } else if (std::holds_alternative<Help>(line)) {
        check_help(*reply);
    } else if (reply->text.rfind("vekimager-util ", 0) != 0 || reply->text.find('\n') != reply->text.size() - 1 ||
               reply->on_stderr || reply->status != 0) {
        report_mismatch("the version: one line, status 0 on stdout", "vekimager-util VERSION", reply->text);
    }
    return 0;
}
