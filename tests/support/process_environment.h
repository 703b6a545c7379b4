// SPDX-License-Identifier: MIT
// What the tests hand a program they start: its words as the exec functions
// take them, and the test's own environment with some settings over it.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// Pointers into strings, ended by a null pointer; valid while strings lives.
std::vector<char*> pointers_to(std::vector<std::string>& strings);

// The test's environment, each NAME=VALUE of settings in place of its NAME.
std::vector<std::string> merged_environment(const std::vector<std::string>& settings);

}  // namespace test_support
