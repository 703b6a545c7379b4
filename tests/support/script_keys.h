// SPDX-License-Identifier: MIT
// Keys for scripted viewer runs: the named PC keys, text typed on the US
// layout and key scripts, gathered into a script.
#pragma once

#include "platform/pc/pc_keys.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace viewer_test {

using pc::Key;

namespace keys {
using namespace pc::keys;
Key f(int number);          // F1 to F12
Key shift_f(int number);    // Shift with F1 to F12
Key typed(char character);  // the US-layout key that types it
}  // namespace keys

// A run's keys in order: `Script() << keys::page_down << "57" << keys::enter`,
// or `Script::parsed("PgDn \"57\" Enter")` from a key script.
class Script {
public:
    Script() = default;
    Script(std::initializer_list<Key> keys) : keys_(keys) {}
    static Script parsed(std::string_view key_script);
    explicit Script(std::vector<Key> keys) : keys_(std::move(keys)) {}
    Script& operator<<(Key key);
    Script& operator<<(std::string_view text);  // each character typed
    Script& operator<<(const Script& more);
    Script repeated(int times) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace viewer_test
