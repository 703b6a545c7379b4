// SPDX-License-Identifier: MIT
// The X key, as xdotool names it, that makes DOSBox (scan codes on, no
// keyboard layout: the US PC keyboard) report a given PC key.
#pragma once

#include "platform/pc/pc_machine.h"

#include <stdexcept>
#include <string>

namespace dosbox {

// A PC key that no X key with modifiers gives, such as a scan code with a
// character its key does not type.
struct NoXKey : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

std::string x_key_name(pc::Key key);

}  // namespace dosbox
