// SPDX-License-Identifier: MIT
// The manual page selfdoc(1), made from the subcommands' own descriptions so
// that it names every subcommand and option that their --help names.
#pragma once

#include "cli/command_support.h"

#include <span>
#include <string>
#include <string_view>

namespace packaging {

// A --help text in roff: unindented lines are filled paragraphs; an indented
// "TERM  description" line, with the deeper lines that continue it, is a
// tagged paragraph whose options are bold and whose values are italic; any
// other indented line stands as it is.
std::string help_as_roff(std::string_view help);

// The page's template with @VERSION@, @SYNOPSIS@ (every usage line) and
// @COMMANDS@ (a section for each subcommand, its help in roff) filled in.
std::string manual_page(std::string_view page_template, std::string_view version,
                        std::span<const cli::Subcommand* const> commands);

}  // namespace packaging
