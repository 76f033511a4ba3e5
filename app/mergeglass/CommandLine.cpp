/*
 * Puts one layer around the CLI11 parse, so its errors come out as a single line on stderr and one
 * exit code. The raw arguments are searched first for a flag written with a value, then the parse
 * runs and its exceptions become exit codes. The number validator works inside that parse: it
 * either rewrites the option's text or returns a reason, which surfaces as a parse error.
 */
#include "CommandLine.h"

#include <charconv>
#include <iostream>
#include <vector>

namespace mergeglass {
namespace {

bool IsFlagOf(const CLI::App& app, const std::string& name) {
    for (const CLI::Option* option : app.get_options()) {
        // Flags are the options that expect no value at all.
        if (option->get_expected_max() != 0) {
            continue;
        }
        for (const std::string& longName : option->get_lnames()) {
            if (longName == name) {
                return true;
            }
        }
    }
    // The filter that accepts everything is needed: without one, CLI11 lists only subcommands
    // already parsed, and nothing is parsed yet.
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        if (IsFlagOf(*sub, name)) {
            return true;
        }
    }
    return false;
}

// "--NAME=VALUE" where NAME is a flag of the app or of one of its subcommands.
std::optional<std::string> FlagWithValue(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // What follows "--" is positional, even if it looks like a flag.
        if (arg == "--") {
            break;
        }
        const std::size_t equals = arg.find('=');
        if (arg.rfind("--", 0) != 0 || equals == std::string::npos) {
            continue;
        }
        // For "--headless=yes" the '=' is at 10, so the 8 characters from 2 give "headless".
        const std::string name = arg.substr(2, equals - 2);
        if (IsFlagOf(app, name)) {
            return "--" + name;
        }
    }
    return std::nullopt;
}

}  // namespace

int RefuseUsage(const std::string& program, const std::string& message) {
    std::cerr << program << ": " << message << "\n";
    return USAGE_ERROR;
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv,
                                    const std::string& program) {
    if (std::optional<std::string> flag = FlagWithValue(app, argc, argv)) {
        return RefuseUsage(program, *flag + " is a flag and takes no value (" + *flag + ", not " +
                                        *flag + "=...)");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& e) {
        return RefuseUsage(program, std::string(e.what()) + " (--help lists the options)");
    }
    return std::nullopt;
}

CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            std::int64_t value = 0;
            const char* end = text.data() + text.size();
            auto [stop, status] = std::from_chars(text.data(), end, value);
            // from_chars stops at the first character it cannot use, so "12a" and "0x10" fail on
            // stop != end.
            if (text.empty() || status == std::errc::invalid_argument || stop != end) {
                return "expected a whole number from " + range + ", got '" + text + "'";
            }
            // On overflow value keeps its 0, which may lie within the range, so the status is
            // tested too.
            if (status == std::errc::result_out_of_range || value < min || value > max) {
                return "must be " + range + ", got " + text;
            }
            text = std::to_string(value);
            return {};
        },
        "[" + std::to_string(min) + ", " + std::to_string(max) + "]");
}

}  // namespace mergeglass
