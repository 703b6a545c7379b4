// SPDX-License-Identifier: MIT
// A walk through every command of the viewer, one step a command, for the
// figures (instructions per command) and the stack reserve's check.
#pragma once

#include "tests/support/script_keys.h"

#include <string>
#include <vector>

namespace viewer_test {

struct TourStep {
    std::string name;
    Script keys;              // the step's keys; its last key ends the command
    bool searches = false;    // it scans the text before it draws: Find, Continue, F1 to F10
};

std::vector<TourStep> command_tour();

// All the tour's keys in order, ending with Esc.
Script whole_tour();

}  // namespace viewer_test
