// SPDX-License-Identifier: MIT
#include "tests/support/script_keys.h"

#include "platform/pc/key_script.h"

#include <stdexcept>
#include <string>

namespace viewer_test {

namespace keys {

namespace {

Key function(int number, pc::Modifier modifier, const char* name) {
    const auto key = pc::function_key(number, modifier);
    if (!key) throw std::invalid_argument(std::string("no key ") + name + std::to_string(number));
    return *key;
}

}  // namespace

Key f(int number) { return function(number, pc::Modifier::none, "F"); }

Key shift_f(int number) { return function(number, pc::Modifier::shift, "Shift+F"); }

Key typed(char character) {
    const auto key = pc::key_typing(static_cast<unsigned char>(character));
    if (!key) throw std::invalid_argument(std::string("no key types '") + character + "'");
    return *key;
}

}  // namespace keys

Script Script::parsed(std::string_view key_script) {
    Script script;
    script.keys_ = pc::parse_key_script(key_script);
    return script;
}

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
