// SPDX-License-Identifier: MIT
#include "web/browser_keys.h"

#include "platform/pc/pc_keys.h"
#include "services/ascii.h"

#include <iterator>
#include <string_view>

namespace web {
namespace {

struct NamedBrowserKey {
    std::string_view name;
    pc::Key key;
};

constexpr NamedBrowserKey named_keys[] = {
    {"Escape", pc::keys::esc},
    {"Enter", pc::keys::enter},
    {"Backspace", pc::keys::backspace},
    {"Tab", pc::keys::tab},
    {"Shift+Tab", pc::keys::shift_tab},
    {"ArrowUp", pc::keys::up},
    {"ArrowDown", pc::keys::down},
    {"ArrowLeft", pc::keys::left},
    {"ArrowRight", pc::keys::right},
    {"PageUp", pc::keys::page_up},
    {"PageDown", pc::keys::page_down},
    {"Home", pc::keys::home},
    {"End", pc::keys::end},
    {"Insert", pc::keys::ins},
    {"Delete", pc::keys::del},
    {"Clear", pc::keys::keypad_centre},  // the number pad's 5 with Num Lock off
};

// With Num Lock on, the number pad's keys type their characters on the scan
// codes of the moves they make with it off.
struct KeypadKey {
    std::string_view code;
    char typed;
    pc::Key move;
};

constexpr KeypadKey keypad[] = {
    {"Numpad7", '7', pc::keys::home}, {"Numpad8", '8', pc::keys::up},   {"Numpad9", '9', pc::keys::page_up},
    {"Numpad4", '4', pc::keys::left}, {"Numpad5", '5', pc::keys::keypad_centre}, {"Numpad6", '6', pc::keys::right},
    {"Numpad1", '1', pc::keys::end},  {"Numpad2", '2', pc::keys::down}, {"Numpad3", '3', pc::keys::page_down},
    {"Numpad0", '0', pc::keys::ins},  {"NumpadDecimal", '.', pc::keys::del},
};

// F11 and F12 stay the browser's (full screen, its tools): the viewer has no
// use for them, as it has none for Ctrl and Alt.
constexpr int last_page_function_key = 10;

}  // namespace

std::vector<BrowserKey> browser_keys() {
    std::vector<BrowserKey> keys;
    for (char typed = ascii::first_printable; typed <= ascii::last_printable; ++typed) {
        if (const std::optional<pc::Key> key = pc::key_typing(typed)) keys.push_back({std::string(1, typed), *key});
    }
    for (const NamedBrowserKey& named : named_keys) keys.push_back({std::string(named.name), named.key});
    for (int number = 1; number <= last_page_function_key; ++number) {
        const std::string name = "F" + std::to_string(number);
        keys.push_back({name, *pc::function_key(number)});
        keys.push_back({"Shift+" + name, *pc::function_key(number, pc::Modifier::shift)});
    }
    for (const KeypadKey& key : keypad) {
        keys.push_back({std::string(key.code), pc::Key{key.move.scan, static_cast<uint8_t>(key.typed)}});
    }
    return keys;
}

}  // namespace web
