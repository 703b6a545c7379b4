// SPDX-License-Identifier: MIT
// The keys a subcommand is given as a key script, on its command line
// (--keys SCRIPT) or in a file (--keys-file FILE), for shot and dosbox alike.
#pragma once

#include "cli/command_options.h"
#include "platform/pc/pc_machine.h"

#include <optional>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr OptionSpec keys_option{"keys", 'k', "a key script"};
inline constexpr OptionSpec keys_file_option{"keys-file", 0, "a file name"};

// What --help says of the two options, and of a script's words.
extern const std::string_view key_options_help;
extern const std::string_view key_script_help;

// The keys the options give, none without either. A fault in the script is
// reported as compilers report one, with the line and a caret under the
// token, against the file or "--keys"; then nothing. UsageError for both options.
std::optional<std::vector<pc::Key>> script_keys(const ParsedOptions& arguments);

}  // namespace cli
