// SPDX-License-Identifier: MIT
#include "cli/command_options.h"

#include <getopt.h>

namespace cli {
namespace {

// getopt reports a short option by its character; long-only options get codes
// above every character.
constexpr int first_long_only_code = 0x100;

int code_of(const OptionSpec& option, std::size_t index) {
    return option.short_name ? option.short_name : first_long_only_code + static_cast<int>(index);
}

std::string display_name(const OptionSpec& option) {
    return option.short_name ? std::string("-") + option.short_name : "--" + std::string(option.long_name);
}

// "-" first: files come back in their place, whatever POSIXLY_CORRECT says;
// ":" next: a missing value is told apart from an unknown option.
std::string short_options_of(std::span<const OptionSpec> options) {
    std::string text = "-:";
    for (const OptionSpec& option : options) {
        if (!option.short_name) continue;
        text += option.short_name;
        if (!option.value.empty()) text += ':';
    }
    return text;
}

}  // namespace

std::optional<std::string> ParsedOptions::value(std::string_view long_name) const {
    const auto found = given.find(long_name);
    if (found == given.end()) return std::nullopt;
    return found->second.back();
}

const std::vector<std::string>& ParsedOptions::values(std::string_view long_name) const {
    static const std::vector<std::string> none;
    const auto found = given.find(long_name);
    return found == given.end() ? none : found->second;
}

const std::string& ParsedOptions::only_operand(std::string_view when_none, std::string_view when_more) const {
    if (operands.empty()) throw UsageError(std::string(when_none));
    if (operands.size() > 1) throw UsageError(std::string(when_more));
    return operands.front();
}

ParsedOptions parse_options(std::span<const OptionSpec> options, std::span<const std::string_view> arguments) {
    std::vector<std::string> long_names;  // NUL-terminated copies for getopt
    long_names.reserve(options.size());
    std::vector<option> long_options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        long_names.emplace_back(options[i].long_name);
        long_options.push_back({long_names.back().c_str(), options[i].value.empty() ? no_argument : required_argument,
                                nullptr, code_of(options[i], i)});
    }
    long_options.push_back({});
    const std::string short_options = short_options_of(options);

    std::vector<std::string> words = {"selfdoc"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ParsedOptions parsed;
    opterr = 0;  // the messages are ours
    optind = 0;  // a fresh scan, as glibc defines it
    for (;;) {
        const int code = getopt_long(static_cast<int>(words.size()), argv.data(), short_options.c_str(),
                                     long_options.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {  // a file, in its place among the options
            parsed.operands.emplace_back(optarg);
            continue;
        }
        if (code == '?') {
            // glibc names an unknown short option in optopt, a long one only in argv.
            const std::string word = optopt ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
            throw UsageError("unknown option '" + word.substr(0, word.find('=')) + "'");
        }
        // A missing value comes back as ':' with the option's code in optopt.
        const int option_code = code == ':' ? optopt : code;
        const OptionSpec* option = nullptr;
        for (std::size_t i = 0; i < options.size() && !option; ++i)
            if (code_of(options[i], i) == option_code) option = &options[i];
        if (code == ':') throw UsageError(display_name(*option) + " needs " + std::string(option->value));
        std::vector<std::string>& values = parsed.given[std::string(option->long_name)];
        if (!values.empty() && !option->repeatable) throw UsageError(display_name(*option) + " given twice");
        values.emplace_back(optarg ? optarg : "");
    }
    for (int i = optind; i < static_cast<int>(words.size()); ++i) parsed.operands.emplace_back(argv[i]);
    return parsed;
}

}  // namespace cli
