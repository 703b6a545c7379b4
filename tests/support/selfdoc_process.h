// SPDX-License-Identifier: MIT
// Runs the selfdoc command, or another program, as a user runs it, in a folder
// of its own, and gives back what it wrote and how it ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct ProcessOutcome {
    int status;       // the exit status; -1 when it did not exit by itself
    std::string out;  // what it wrote to stdout
    std::string err;  // and to stderr
};

// Runs the selfdoc program with these arguments in folder, its stdin empty.
// The output goes through files beside folder, so folder holds only what the
// command itself leaves.
ProcessOutcome run_selfdoc(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

// The same for any program, found on PATH unless command[0] names a path;
// environment holds NAME=VALUE settings over the test's own environment.
ProcessOutcome run_process(const std::vector<std::string>& command, const std::filesystem::path& folder,
                           const std::vector<std::string>& environment = {});

}  // namespace test_support
