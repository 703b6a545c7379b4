// Keys for scripted viewer runs: the named PC keys, and text typed on the US
// layout, gathered into a script.
#pragma once

#include "platform/pc/pc_machine.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace viewer_test {

using pc::Key;

namespace keys {
inline constexpr Key esc{0x01, 0x1B};
inline constexpr Key enter{0x1C, 0x0D};
inline constexpr Key backspace{0x0E, 0x08};
inline constexpr Key tab{0x0F, 0x09};
inline constexpr Key space{0x39, 0x20};
inline constexpr Key up{0x48, 0};
inline constexpr Key down{0x50, 0};
inline constexpr Key left{0x4B, 0};
inline constexpr Key right{0x4D, 0};
inline constexpr Key page_up{0x49, 0};
inline constexpr Key page_down{0x51, 0};
inline constexpr Key home{0x47, 0};
inline constexpr Key end{0x4F, 0};
inline constexpr Key ins{0x52, 0};
inline constexpr Key del{0x53, 0};
Key f(int number);        // F1 to F10
Key shift_f(int number);  // Shift with F1 to F10
Key typed(char character);  // the US-layout key that types it
}  // namespace keys

// A run's keys in order: `Script() << keys::page_down << "57" << keys::enter`.
class Script {
public:
    Script() = default;
    Script(std::initializer_list<Key> keys) : keys_(keys) {}
    Script& operator<<(Key key);
    Script& operator<<(std::string_view text);  // each character typed
    Script& operator<<(const Script& more);
    Script repeated(int times) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace viewer_test
