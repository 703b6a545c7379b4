// SPDX-License-Identifier: MIT
// The browser's keys as the PC keyboard (US layout) reports them: the key
// values of keyboard events, and the PC keys of the one shared key table
// they stand for. The page is given this table when it is made.
#pragma once

#include "platform/pc/pc_machine.h"

#include <string>
#include <vector>

namespace web {

// name: a KeyboardEvent key value ("a", "A", "PageDown"), "Shift+" and one
// for a named key held with Shift ("Shift+F1"), or the code of a number pad
// key ("Numpad8") for what it types with Num Lock on.
struct BrowserKey {
    std::string name;
    pc::Key key;
};

std::vector<BrowserKey> browser_keys();

}  // namespace web
