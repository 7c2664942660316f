// vekimager-util: the library's four functions from a shell.
//
// Exit status: 0 when every item succeeded, 1 when any item failed (the
// others are still done), 2 for a usage error.
#include "vekimager_utils.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "parse_number.h"
#include "read_input.h"

namespace {

constexpr int kExitItemFailed = 1;
constexpr int kExitUsage = 2;
constexpr const char *kProgram = "vekimager-util";
constexpr const char *kUsage =
    "usage: vekimager-util size NAME...\n"
    "       vekimager-util crc [FILE...]\n"
    "       vekimager-util time\n"
    "       vekimager-util hash NUMBER...\n"
    "       vekimager-util [--help | --version]\n";

void complain(const std::string &item, const std::string &reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, item.c_str(), reason.c_str());
}

int run_size(const std::vector<std::string> &names) {
    for (const std::string &name : names)
        getsize(name.c_str());
    return 0;
}

int run_crc(std::vector<std::string> files) {
    if (files.empty())
        files.push_back("-");
    int status = 0;
    std::vector<uint8_t> block;
    for (const std::string &file : files) {
        std::string error;
        if (!read_input(file, block, error)) {
            complain(file, error);
            status = kExitItemFailed;
            continue;
        }
        const uint16_t crc = getCRC16(block.data(), static_cast<int32_t>(block.size()));
        std::printf("%04x  %s\n", crc, file.c_str());
    }
    return status;
}

int run_time() {
    return print_time() < 0 ? kExitItemFailed : 0;
}

int run_hash(const std::vector<std::string> &numbers) {
    int status = 0;
    for (const std::string &text : numbers) {
        const ParsedNumber parsed = parse_int32(text);
        if (!parsed.value) {
            complain("\"" + text + "\"", parsed.error);
            status = kExitItemFailed;
            continue;
        }
        uint8_t digest[20];
        generateHash(*parsed.value, digest);
        char hex[41];
        for (size_t i = 0; i < sizeof digest; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
        std::printf("%s  %d\n", hex, static_cast<int>(*parsed.value));
    }
    return status;
}

}  // namespace

int main(int argc, char **argv) {
    CLI::App app{"Camera tuning-data helpers: block sizes, CRC-16/ARC, time, digests.", kProgram};
    app.footer("Exit status: 0 when every item succeeded, 1 when any failed, 2 for a usage error.");
    app.set_version_flag("--version", std::string(kProgram) + " " VEKIMAGER_VERSION);
    // At most one here; "none" is reported below, after options are checked.
    app.require_subcommand(0, 1);

    std::vector<std::string> names, files, numbers;
    CLI::App *size = app.add_subcommand("size", "Print the kind and byte size of each tuning-data item name");
    size->add_option("NAME", names, "Item names")->required();
    CLI::App *crc = app.add_subcommand("crc", "Print the CRC-16/ARC of each file (standard input for none or -)");
    crc->add_option("FILE", files, "Files to check");
    CLI::App *time = app.add_subcommand("time", "Print the wall-clock time of day");
    CLI::App *hash = app.add_subcommand("hash", "Print the SHA-1 digest of each 32-bit decimal number");
    hash->add_option("NUMBER", numbers, "Numbers from -2147483648 to 2147483647")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp &e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        // CLI11 reports a mistyped subcommand as an unexpected argument; say what it is.
        bool unknown = argc > 1 && argv[1][0] != '-';
        for (const CLI::App *sub : app.get_subcommands({}))
            unknown = unknown && sub->get_name() != argv[1];
        if (unknown)
            std::fprintf(stderr, "%s: unknown subcommand \"%s\"\n%s", kProgram, argv[1], kUsage);
        else
            std::fprintf(stderr, "%s: %s\n%s", kProgram, e.what(), kUsage);
        return kExitUsage;
    }

    if (app.get_subcommands().empty()) {
        std::fprintf(stderr, "%s: A subcommand is required\n%s", kProgram, kUsage);
        return kExitUsage;
    }

    int status = 0;
    if (size->parsed())
        status = run_size(names);
    else if (crc->parsed())
        status = run_crc(files);
    else if (time->parsed())
        status = run_time();
    else if (hash->parsed())
        status = run_hash(numbers);

    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: standard output: %s\n", kProgram, std::strerror(errno));
        return kExitItemFailed;
    }
    return status;
}
