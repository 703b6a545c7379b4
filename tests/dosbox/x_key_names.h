// The X key, as xdotool names it, that makes DOSBox (scan codes on, no
// keyboard layout: the US PC keyboard) report a given PC key.
#pragma once

#include "platform/pc/pc_machine.h"

#include <string>

namespace dosbox_test {

// Throws std::invalid_argument for a key the runs have no X key for.
std::string x_key_name(pc::Key key);

}  // namespace dosbox_test
