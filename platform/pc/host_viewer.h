// SPDX-License-Identifier: MIT
// Runs the viewer core, compiled for the host, against a simulated PC. The core
// runs on a stack of its own; when it asks for a key and the queue is empty it
// is suspended and run() returns, to be resumed by the next run().
#pragma once

#include "platform/pc/pc_machine.h"

#include <cstdint>
#include <memory>
#include <span>

namespace pc {

enum class RunState { waiting_for_key, quit };

class HostViewer {
public:
    // block: the document block's bytes as the image builder makes them. Every
    // item of the viewer's state starts again from its stored value. Only one
    // HostViewer may exist at a time: the core's state is static.
    HostViewer(Machine& machine, std::span<const uint8_t> block);
    ~HostViewer();
    HostViewer(const HostViewer&) = delete;
    HostViewer& operator=(const HostViewer&) = delete;

    // Starts or resumes the core; returns when it waits for a key with the
    // queue empty, or when it has quit.
    RunState run();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace pc
