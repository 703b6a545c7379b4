// SPDX-License-Identifier: MIT
// A virtual X server (Xvfb) of a run's own, on whatever display number is
// free, so that runs in parallel never share a screen or a keyboard.
#pragma once

#include "dosbox/child_process.h"

#include <filesystem>
#include <memory>
#include <string>

namespace dosbox {

class XServer {
public:
    // Waits until the server takes clients; throws StartFailure if it does not.
    explicit XServer(const std::filesystem::path& log);

    const std::string& display() const { return display_; }  // ":N"

private:
    std::unique_ptr<ChildProcess> process_;
    std::string display_;
};

}  // namespace dosbox
