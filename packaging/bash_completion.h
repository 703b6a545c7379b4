// SPDX-License-Identifier: MIT
// The bash completion for selfdoc, made from its table of subcommands: the
// subcommands, each one's options, and for an option's value files or folders.
#pragma once

#include "cli/command_support.h"

#include <span>
#include <string>

namespace packaging {

std::string bash_completion(std::span<const cli::Subcommand* const> commands);

}  // namespace packaging
