#include "tests/dosbox/x_key_names.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace dosbox_test {
namespace {

struct NamedKey {
    uint8_t scan;
    const char* name;
};

// Keys that type no character, by scan code.
constexpr std::array<NamedKey, 24> keys_without_character{{
    {0x01, "Escape"}, {0x1C, "Return"}, {0x0E, "BackSpace"}, {0x0F, "Tab"},
    {0x48, "Up"}, {0x50, "Down"}, {0x4B, "Left"}, {0x4D, "Right"},
    {0x49, "Prior"}, {0x51, "Next"}, {0x47, "Home"}, {0x4F, "End"},
    {0x52, "Insert"}, {0x53, "Delete"},
    {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"}, {0x3E, "F4"}, {0x3F, "F5"},
    {0x40, "F6"}, {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"},
}};

struct Punctuation {
    char plain;
    char shifted;
    const char* name;  // of the plain character's key
};

constexpr std::array<Punctuation, 21> punctuation{{
    {'`', '~', "grave"}, {'1', '!', "1"}, {'2', '@', "2"}, {'3', '#', "3"}, {'4', '$', "4"},
    {'5', '%', "5"}, {'6', '^', "6"}, {'7', '&', "7"}, {'8', '*', "8"}, {'9', '(', "9"},
    {'0', ')', "0"}, {'-', '_', "minus"}, {'=', '+', "equal"}, {'[', '{', "bracketleft"},
    {']', '}', "bracketright"}, {'\\', '|', "backslash"}, {';', ':', "semicolon"},
    {'\'', '"', "apostrophe"}, {',', '<', "comma"}, {'.', '>', "period"}, {'/', '?', "slash"},
}};

std::string name_of_character(char character) {
    if (character >= 'a' && character <= 'z') return std::string(1, character);
    if (character >= 'A' && character <= 'Z') return "shift+" + std::string(1, static_cast<char>(character - 'A' + 'a'));
    if (character == ' ') return "space";
    for (const Punctuation& key : punctuation) {
        if (character == key.plain) return key.name;
        if (character == key.shifted) return std::string("shift+") + key.name;
    }
    throw std::invalid_argument(std::string("no X key types '") + character + "'");
}

}  // namespace

std::string x_key_name(pc::Key key) {
    if (key.character >= 0x20 && key.character < 0x7F) {
        return name_of_character(static_cast<char>(key.character));
    }
    for (const NamedKey& named : keys_without_character) {
        if (key.scan == named.scan) return named.name;
    }
    throw std::invalid_argument("no X key for scan code " + std::to_string(key.scan));
}

}  // namespace dosbox_test
