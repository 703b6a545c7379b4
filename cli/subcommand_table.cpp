// SPDX-License-Identifier: MIT
#include "cli/commands.h"

namespace cli {
namespace {

const Subcommand* const table[] = {
    &build_command,
    &check_command,
    &convert_command,
    &view_command,
    &shot_command,
    &text_command,
    &web_command,
    &dosbox_command,
};

}  // namespace

std::span<const Subcommand* const> subcommands() { return table; }

}  // namespace cli
