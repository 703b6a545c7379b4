// A program started by a test and owned by it: whatever way the test leaves,
// the program is ended and reaped, so no X server or DOSBox outlives a run.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace dosbox_test {

struct Launch {
    std::vector<std::pair<std::string, std::string>> environment;  // set over the test's own
    std::filesystem::path output;        // stdout and stderr go here; empty: discarded
    std::optional<int> passed_descriptor;  // open in the child as descriptor 3
};

class ChildProcess {
public:
    // Looks the program up in PATH; throws std::runtime_error if it cannot start.
    ChildProcess(const std::vector<std::string>& arguments, const Launch& launch);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The wait status once the program has ended, or nothing yet.
    std::optional<int> poll();
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A program started, waited for up to timeout, and killed if it is still
// running then: its exit code, or nothing if it did not end normally in time.
std::optional<int> run_to_end(const std::vector<std::string>& arguments, const Launch& launch,
                              std::chrono::milliseconds timeout);

bool installed(std::string_view program);  // found in PATH as an executable file

}  // namespace dosbox_test
