/*
 * Splits the command line into the words left for CLI11 to parse and the items that follow "--",
 * and looks for bad options on the way. split_arguments walks argv once; its context starts as the
 * tool itself and becomes the subcommand once one is named, so an option is judged by where it
 * stands. It keeps just the first error it finds.
 */
#include "arguments.h"

#include <cctype>

#include "output.h"

namespace {

const CLI::App *subcommand_named(const CLI::App &app, const std::string &name) {
    const std::vector<const CLI::App *> named =
        app.get_subcommands([&](const CLI::App *s) { return s->get_name() == name; });
    return named.empty() ? nullptr : named[0];
}

// An option counts as a flag when it can take no value at all; a name the context doesn't know
// gives false.
bool is_flag(const CLI::App &context, const std::string &name) {
    const CLI::Option *option = context.get_option_no_throw(name);
    return option != nullptr && option->get_expected_max() == 0;
}

// The problem with ARG, an option of CONTEXT's, if any.
std::optional<std::string> option_error(const CLI::App &context, const std::string &arg) {
    if (arg.rfind("--", 0) == 0) {
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (!is_flag(context, name))
            return "unknown option \"" + shown(arg) + "\"";
        if (equals != std::string::npos)
            return "option \"" + name + "\" takes no value";
        return std::nullopt;
    }
    // Short flags, alone or grouped (-cw).
    for (size_t at = 1; at < arg.size(); ++at) {
        const std::string flag = std::string("-") + arg[at];
        if (arg[at] == '-')
            return "unknown option \"" + shown(arg) + "\"";  // not "--", which ends the options
        if (!is_flag(context, flag))
            return "unknown option \"" + shown(flag) + "\"";
        // In "-c=x" the c passes as a flag, and the = after it is then reported as a value.
        if (at + 1 < arg.size() && arg[at + 1] == '=')
            return "option \"" + flag + "\" takes no value";
    }
    return std::nullopt;
}

}  // namespace

Arguments split_arguments(const CLI::App &app, int argc, char **argv) {
    Arguments out;
    out.parsed.push_back(argv[0]);
    const CLI::App *context = &app;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            if (context != &app) {
                // Copied as they stand, so an item may start with a dash.
                out.items.assign(argv + i + 1, argv + argc);
                break;
            }
            if (i + 1 < argc && subcommand_named(app, argv[i + 1]) != nullptr)
                continue;
            if (!out.error)
                out.error = i + 1 < argc ? "unknown subcommand \"" + shown(argv[i + 1]) + "\"" : "missing subcommand";
            break;
        }
        // "-" is an item, and so is a negative number for hash.
        const bool option = arg.size() > 1 && arg[0] == '-' &&
                            !(context->get_name() == "hash" && std::isdigit(static_cast<unsigned char>(arg[1])));
        if (option && !out.error) {
            out.error = option_error(*context, arg);
            // Null stands for the tool itself. It is set even when option_error finds nothing, so
            // it means something only beside an error.
            out.error_in = context == &app ? nullptr : context;
        } else if (!option && context == &app) {
            context = subcommand_named(app, arg);
            if (context == nullptr) {
                // Not a subcommand: CLI11 finds what is wrong.
                out.parsed.insert(out.parsed.end(), argv + i, argv + argc);
                break;
            }
        }
        out.parsed.push_back(argv[i]);
    }
    return out;
}
