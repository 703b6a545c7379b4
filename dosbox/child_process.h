// SPDX-License-Identifier: MIT
// A program started and owned by its caller: whatever way the caller leaves,
// the program is ended and reaped, so that no X server or DOSBox outlives a run.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace dosbox {

struct Launch {
    std::vector<std::pair<std::string, std::string>> environment;  // set over the caller's own
    std::filesystem::path output;        // stdout and stderr go here; empty: discarded
    std::optional<int> passed_descriptor;  // open in the child as descriptor 3
};

class ChildProcess {
public:
    // Looks the program up in PATH; throws std::runtime_error if it cannot start.
    // The child takes interrupts as a program normally does, even while its
    // parent ignores them.
    ChildProcess(const std::vector<std::string>& arguments, const Launch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The wait status once the program has ended, or nothing yet.
    std::optional<int> poll();
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    int wait();  // as long as it takes

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A program started, waited for up to timeout, and killed if it is still
// running then: its exit code, or nothing if it did not end normally in time.
std::optional<int> run_to_end(const std::vector<std::string>& arguments, const Launch& launch,
                              std::chrono::milliseconds timeout);

bool installed(std::string_view program);  // found in PATH as an executable file

}  // namespace dosbox
