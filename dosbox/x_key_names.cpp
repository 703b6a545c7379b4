// SPDX-License-Identifier: MIT
#include "dosbox/x_key_names.h"

#include "platform/pc/pc_keys.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace dosbox {
namespace {

struct XName {
    pc::Key key;
    std::string_view name;
};

// Keys that type no character of their own, and Enter, Tab, Backspace, Esc.
constexpr XName named_keys[] = {
    {pc::keys::esc, "Escape"},      {pc::keys::enter, "Return"},  {pc::keys::backspace, "BackSpace"},
    {pc::keys::tab, "Tab"},         {pc::keys::shift_tab, "shift+Tab"}, {pc::keys::up, "Up"},
    {pc::keys::down, "Down"},       {pc::keys::left, "Left"},     {pc::keys::right, "Right"},
    {pc::keys::page_up, "Prior"},   {pc::keys::page_down, "Next"}, {pc::keys::home, "Home"},
    {pc::keys::end, "End"},         {pc::keys::ins, "Insert"},    {pc::keys::del, "Delete"},
    {pc::keys::keypad_centre, "KP_Begin"},
};

// The typing keys whose plain character is not its own X name.
struct PunctuationName {
    char plain;
    std::string_view name;
};

constexpr PunctuationName punctuation[] = {
    {'`', "grave"},   {'-', "minus"},        {'=', "equal"},     {'[', "bracketleft"},
    {']', "bracketright"}, {'\\', "backslash"}, {';', "semicolon"}, {'\'', "apostrophe"},
    {',', "comma"},   {'.', "period"},       {'/', "slash"},     {' ', "space"},
};

constexpr std::array<std::pair<pc::Modifier, std::string_view>, 4> modifiers{{
    {pc::Modifier::none, ""}, {pc::Modifier::shift, "shift+"}, {pc::Modifier::ctrl, "ctrl+"}, {pc::Modifier::alt, "alt+"},
}};

bool same(pc::Key a, pc::Key b) { return a.scan == b.scan && a.character == b.character; }

std::string plain_name(const pc::TypingKey& key) {
    for (const PunctuationName& named : punctuation) {
        if (named.plain == key.plain) return std::string(named.name);
    }
    return std::string(1, key.plain);
}

}  // namespace

std::string x_key_name(pc::Key key) {
    for (const XName& named : named_keys) {
        if (same(named.key, key)) return std::string(named.name);
    }
    for (const auto& [modifier, prefix] : modifiers) {
        for (int number = 1; number <= pc::last_function_key; ++number) {
            if (same(*pc::function_key(number, modifier), key)) return std::string(prefix) + "F" + std::to_string(number);
        }
    }
    for (const pc::TypingKey& typing : pc::us_layout()) {
        if (typing.scan == key.scan && key.character == static_cast<uint8_t>(typing.plain)) return plain_name(typing);
        if (typing.scan == key.scan && key.character == static_cast<uint8_t>(typing.shifted))
            return "shift+" + plain_name(typing);
        for (const char typed : {typing.plain, typing.shifted}) {
            if (const auto ctrl = pc::ctrl_key(typed); ctrl && same(*ctrl, key)) return "ctrl+" + plain_name(typing);
        }
        if (const auto alt = pc::alt_key(typing.plain); alt && same(*alt, key)) return "alt+" + plain_name(typing);
    }
    char codes[8];
    std::snprintf(codes, sizeof codes, "%02X:%02X", key.scan, key.character);
    throw NoXKey(std::string("no key of the X keyboard gives ") + codes + " in DOSBox");
}

}  // namespace dosbox
