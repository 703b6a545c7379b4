// SPDX-License-Identifier: MIT
// A subcommand's options, parsed as Unix tools parse them (getopt_long): short
// options with their value attached or apart (-o FILE, -oFILE), long ones with
// "=" or apart (--output FILE, --output=FILE), options before or after the
// files, and "--" to end the options before a file name that begins with "-".
#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct OptionSpec {
    constexpr OptionSpec(std::string_view long_name, char short_name = 0, std::string_view value = {},
                         bool repeatable = false)
        : long_name(long_name), short_name(short_name), value(value), repeatable(repeatable) {}

    std::string_view long_name;  // "output"
    char short_name;             // 'o'; 0 for a long option only
    std::string_view value;      // what its value is ("a file name"); empty for a flag
    bool repeatable;             // may be given more than once, each value kept
};

// Wrong usage: what is wrong, for a message that ends in exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ParsedOptions {
    std::vector<std::string> operands;                          // the files, in order
    std::map<std::string, std::vector<std::string>, std::less<>> given;  // by long name; a flag holds ""

    bool has(std::string_view long_name) const { return given.contains(long_name); }
    // The value of an option that is not repeatable, if it was given.
    std::optional<std::string> value(std::string_view long_name) const;
    const std::vector<std::string>& values(std::string_view long_name) const;
    // The one file a command takes; UsageError with these words for none or more.
    const std::string& only_operand(std::string_view when_none, std::string_view when_more) const;
};

// Throws UsageError for an unknown option, a missing value or an option given
// twice that may be given once. -h and --help are options like the others.
ParsedOptions parse_options(std::span<const OptionSpec> options, std::span<const std::string_view> arguments);

}  // namespace cli
