// SPDX-License-Identifier: MIT
// What the emulated PC reports when a program cannot be loaded or misbehaves.
#pragma once

#include <stdexcept>

namespace emu {

// The file is no valid MZ image, or does not fit the 64 KB segment.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The program did something a DOS program of ours must not do.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The program ran on and on without waiting for a key: it would hang.
struct Runaway : Fault {
    using Fault::Fault;
};

// The emulated CPU refused a request of ours: no fault of the program.
struct EngineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace emu
