#include "tests/support/script_keys.h"

#include "cli/view/key_mapping.h"

#include <stdexcept>
#include <string>

namespace viewer_test {

namespace keys {

Key f(int number) {
    if (number < 1 || number > 10) throw std::invalid_argument("no key F" + std::to_string(number));
    return Key{static_cast<uint8_t>(0x3B + number - 1), 0};
}

Key shift_f(int number) {
    if (number < 1 || number > 10) throw std::invalid_argument("no key Shift+F" + std::to_string(number));
    return Key{static_cast<uint8_t>(0x54 + number - 1), 0};
}

Key typed(char character) {
    const auto key = view::pc_key(view::TerminalKey{static_cast<unsigned char>(character)});
    if (!key) throw std::invalid_argument(std::string("no key types '") + character + "'");
    return *key;
}

}  // namespace keys

Script& Script::operator<<(Key key) {
    keys_.push_back(key);
    return *this;
}

Script& Script::operator<<(std::string_view text) {
    for (const char character : text) keys_.push_back(keys::typed(character));
    return *this;
}

Script& Script::operator<<(const Script& more) {
    keys_.insert(keys_.end(), more.keys_.begin(), more.keys_.end());
    return *this;
}

Script Script::repeated(int times) const {
    Script script;
    for (int i = 0; i < times; ++i) script << *this;
    return script;
}

}  // namespace viewer_test
