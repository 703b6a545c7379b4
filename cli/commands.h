// SPDX-License-Identifier: MIT
// The selfdoc subcommands, each described and run through cli::Subcommand.
#pragma once

#include "cli/command_support.h"

#include <span>

namespace cli {

// Every subcommand, in the order "selfdoc --help" lists them; the manual page
// and the bash completion are made from this table too.
std::span<const Subcommand* const> subcommands();

}  // namespace cli

extern const cli::Subcommand build_command;
extern const cli::Subcommand check_command;
extern const cli::Subcommand convert_command;
extern const cli::Subcommand view_command;
extern const cli::Subcommand shot_command;
extern const cli::Subcommand text_command;
extern const cli::Subcommand web_command;
extern const cli::Subcommand dosbox_command;
