// SPDX-License-Identifier: MIT
// A DOSBox session that did not get as far as running the program: worth
// another try with a fresh X server and DOSBox.
#pragma once

#include <stdexcept>

namespace dosbox {

struct StartFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace dosbox
