// SPDX-License-Identifier: MIT
#include "tests/random/random_keys.h"

#include "commands/command_keys.h"
#include "document/document_block.h"
#include "services/ascii.h"
#include "tests/support/script_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>

namespace random_case {
namespace {

using pc::Key;
namespace keys = viewer_test::keys;

using line_break::cr;
using line_break::lf;
constexpr int search_cells = 63;
constexpr int name_cells = 64;

// The commands the writer presses with what follows them (a prompt's answer,
// the quit); it presses every other command of the viewer's table as one key,
// so a new command is pressed from the day it has a key.
constexpr std::array commands_with_more = {quit_command, print_or_save_command, find_text_command,
                                           continue_find_command, go_to_line_command};
constexpr std::size_t one_key_command_count = command_key_count - commands_with_more.size();

constexpr std::array<Key, one_key_command_count> commands_alone() {
    std::array<Key, one_key_command_count> alone{};
    std::size_t count = 0;
    for (uint8_t command = 0; command < command_key_count; ++command)
        if (std::ranges::find(commands_with_more, command) == commands_with_more.end())
            alone[count++] = Key{command_keys[command], 0};
    return alone;
}
constexpr auto one_key_commands = commands_alone();

// The keypad with NumLock on: the same scan codes with digits.
constexpr std::array keypad = {Key{scan::page_down, '3'}, Key{scan::page_up, '9'}, Key{scan::up, '8'},
                               Key{scan::down, '2'},      Key{scan::left, '4'},    Key{scan::right, '6'},
                               Key{scan::home, '7'},      Key{scan::end, '1'}};

// A key the command loop acts on: a scan code of the viewer's table, or F1 to F10.
constexpr bool is_command_key(Key key) {
    return std::ranges::find(command_keys, key.scan) != std::end(command_keys) ||
           (key.scan >= scan::f1 && key.scan <= scan::f10);
}

// The editor's keys that are no typing, and keys it drops.
constexpr std::array editing = {keys::left,    keys::right,  keys::del,     keys::backspace, keys::ins,
                                keys::home,    keys::end,    Key{0x53, '.'}, Key{0x52, '0'}, Key{0x4C, '5'},
                                keys::up,      keys::down,   keys::tab,     Key{0x3D, 0},   Key{0x1E, 0x01},
                                Key{0x35, 0xE1}, Key{0, 0xB0}, Key{0x1C, 0x0A}, Key{0x0E, 0x7F}};
constexpr std::array<std::string_view, 14> devices = {
    "LPT1", "LPT2", "lpt1", "Lpt2", "PRN", "NUL", "nul", "LPT1.TXT", "NUL:", "LPT3", "AUX", "COM1", "CON", "C:LPT2"};
constexpr std::array<std::string_view, 12> odd_names = {
    "", "..\\X.TXT", "SUB\\X.TXT", "A*B", "A?B.TXT", "C:\\ROOT.TXT", "\\ROOT.TXT", "A B", "X.TXT.", "LONGFILENAME.TEXT",
    ".", "C:"};
constexpr std::array<std::string_view, 11> bad_numbers = {"", "7x", "-5", "+5", "1.5", " ", "    ", "abcd", "1 2", "00000", "  x"};
constexpr std::string_view name_bytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-$";

template <typename T, std::size_t n>
const T& any(Dice& dice, const std::array<T, n>& choices) {
    return choices[dice.below(n)];
}

// The key that types a byte: the US layout's where it has one, else a key
// with any scan code, as Alt and the keypad give them.
Key key_typing(Dice& dice, uint8_t byte) {
    if (ascii::is_printable(static_cast<char>(byte))) return keys::typed(static_cast<char>(byte));
    return Key{static_cast<uint8_t>(dice.below(0x80)), byte};
}

// A command letter as it comes plain, shifted, with Ctrl or with Alt.
Key command_letter(Dice& dice, uint8_t scan, char letter) {
    switch (dice.below(6)) {
    case 0: return Key{scan, static_cast<uint8_t>(letter - 'a' + 'A')};
    case 1: return Key{scan, static_cast<uint8_t>(letter - 'a' + 1)};
    case 2: return Key{scan, 0};
    default: return Key{scan, static_cast<uint8_t>(letter)};
    }
}

class KeyWriter {
public:
    KeyWriter(Dice& dice, std::span<const uint8_t> text, const test_support::FolderFiles& files)
        : dice_(dice), text_(text), files_(files), lines_(std::ranges::count(text, lf)) {}

    std::vector<Key> script() {
        const int actions = dice_.chance(85) ? dice_.between(1, 20) : dice_.between(21, 50);
        for (int i = 0; i < actions; ++i) action();
        if (dice_.chance(60)) keys_.push_back(keys::esc);
        return std::move(keys_);
    }

private:
    void action() {
        constexpr std::array weights = {30, 4, 3, 8, 8, 4, 10, 10, 10, 2, 3};
        switch (dice_.weighted(weights)) {
        case 0: repeat(dice_.chance(85) ? any(dice_, one_key_commands) : any(dice_, keypad), dice_.chance(70) ? 1 : dice_.between(2, 12)); break;
        case 1: repeat(keys::right, dice_.between(50, 55)); break;  // to the farthest sideways view
        case 2: repeat(keys::page_down, dice_.between(5, 40)); break;
        case 3: repeat(keys::f(dice_.between(1, 10)), dice_.between(1, 4)); break;
        case 4: not_a_command(); break;
        case 5: keys_.push_back(command_letter(dice_, command_keys[continue_find_command], 'c')); break;
        case 6: find(); break;
        case 7: go_to_line(); break;
        case 8: print_or_save(); break;
        case 9: keys_.push_back(command_letter(dice_, command_keys[continue_find_command], 'c')); find(); break;
        case 10: keys_.push_back(keys::esc); break;  // quits; the keys after it are never read
        }
    }

    void repeat(Key key, int times) { keys_.insert(keys_.end(), static_cast<std::size_t>(times), key); }

    // A key that the command loop reads and drops; one that a new command
    // has taken is drawn again.
    void not_a_command() {
        Key key;
        do key = maybe_a_command(); while (is_command_key(key));
        keys_.push_back(key);
    }

    Key maybe_a_command() {
        switch (dice_.below(8)) {
        case 0: return any(dice_, std::array{keys::enter, keys::space, keys::tab, keys::ins, keys::del, keys::backspace});
        case 1: return keys::typed(any(dice_, std::array{'a', 'q', 'z', 'X', '5', '/', ' ', 'M'}));
        case 2: return keys::shift_f(dice_.between(1, 10));
        case 3: return Key{static_cast<uint8_t>(dice_.between(0x5E, 0x71)), 0};  // Ctrl, Alt with F1 to F10
        case 4: return Key{static_cast<uint8_t>(dice_.between(0x85, 0x8C)), 0};  // F11, F12 and their shifts
        case 5: return Key{0x4C, '5'};  // keypad 5
        default: return Key{static_cast<uint8_t>(dice_.below(0x100)), static_cast<uint8_t>(dice_.below(0x100))};
        }
    }

    // Types the answer into a prompt's field, with editing keys among the
    // characters now and then, and ends the prompt.
    void answer(std::string_view text) {
        if (dice_.chance(30)) keys_.push_back(dice_.chance(50) ? keys::home : keys::end);  // drop the last answer
        if (dice_.chance(10)) keys_.push_back(keys::ins);
        const int editing_share = dice_.chance(60) ? 0 : dice_.between(5, 40);
        for (const char c : text) {
            if (dice_.chance(editing_share)) repeat(any(dice_, editing), dice_.between(1, 3));
            keys_.push_back(key_typing(dice_, static_cast<uint8_t>(c)));
        }
        constexpr std::array weights = {75, 15, 10};
        switch (dice_.weighted(weights)) {
        case 0: keys_.push_back(dice_.chance(90) ? keys::enter : Key{0x1C, cr}); break;
        case 1: keys_.push_back(keys::esc); break;
        default: break;  // the next keys go to the field
        }
    }

    // Bytes from a line of the text, as stored: markup and all.
    std::string text_slice(std::size_t most) {
        std::size_t at = dice_.below(text_.size());
        while (at > 0 && text_[at - 1] != lf) --at;
        std::size_t end = at;
        while (end < text_.size() && text_[end] != cr) ++end;
        const std::size_t from = at + (end > at ? dice_.below(end - at) : 0);
        const std::size_t length = std::min<std::size_t>(most, dice_.below(end - from + 1));
        return std::string(text_.begin() + static_cast<std::ptrdiff_t>(from),
                           text_.begin() + static_cast<std::ptrdiff_t>(from + length));
    }

    std::string search_string() {
        constexpr std::array weights = {45, 10, 20, 10, 8, 7};
        switch (dice_.weighted(weights)) {
        case 0: return text_slice(dice_.between(1, search_cells - 1));
        case 1: {  // a slice with its letters' case changed: case is folded
            std::string slice = text_slice(20);
            for (char& c : slice)
                if (dice_.chance(50) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                else if (dice_.chance(50) && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            return slice;
        }
        case 2: return std::string(any(dice_, std::array<std::string_view, 6>{"title", "KEY", "abc", "~1f", "x", "qqqzzz"}));
        case 3: {  // bytes the field takes and bytes it refuses
            std::string bytes;
            for (int n = dice_.between(1, 10); n > 0; --n) bytes += static_cast<char>(dice_.between(0x1C, 0xFF));
            return bytes;
        }
        case 4: return std::string(static_cast<std::size_t>(dice_.between(search_cells - 2, search_cells + 2)), 'e');
        default: return "";
        }
    }

    void find() {
        keys_.push_back(command_letter(dice_, command_keys[find_text_command], 'f'));
        answer(search_string());
    }

    void go_to_line() {
        keys_.push_back(command_letter(dice_, command_keys[go_to_line_command], 'n'));
        const int entries = static_cast<int>(lines_) + 1;
        constexpr std::array weights = {60, 15, 25};
        std::string number;
        switch (dice_.weighted(weights)) {
        case 0: {
            number = std::to_string(dice_.between(0, std::min(entries + 2, 9999)));
            if (dice_.chance(20)) number.insert(0, static_cast<std::size_t>(dice_.between(1, 3)), ' ');
            else if (dice_.chance(15)) number.insert(0, 4 - std::min<std::size_t>(4, number.size()), '0');
            if (dice_.chance(10)) number += " x";
            break;
        }
        case 1: number = std::to_string(dice_.between(std::min(entries + 1, 9999), 9999)); break;
        default: number = std::string(any(dice_, bad_numbers)); break;
        }
        answer(number);
    }

    std::string file_name() {
        constexpr std::array weights = {35, 20, 30, 15};
        switch (dice_.weighted(weights)) {
        case 0: {  // a new name, 8.3 or longer
            std::string name;
            for (int n = dice_.between(1, 9); n > 0; --n) name += name_bytes[dice_.below(name_bytes.size())];
            if (dice_.chance(60)) {
                name += '.';
                for (int n = dice_.between(0, 4); n > 0; --n) name += name_bytes[dice_.below(name_bytes.size())];
            }
            return name;
        }
        case 1:  // a name the sandbox holds, in any case
            if (!files_.empty()) {
                auto file = files_.begin();
                std::advance(file, static_cast<std::ptrdiff_t>(dice_.below(files_.size())));
                std::string name = file->first;
                if (dice_.chance(40)) std::ranges::transform(name, name.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
                return name;
            }
            return "OLD.TXT";
        case 2: return std::string(any(dice_, devices));
        default:
            return dice_.chance(80) ? std::string(any(dice_, odd_names))
                                    : std::string(static_cast<std::size_t>(dice_.between(name_cells - 1, name_cells + 1)), 'N');
        }
    }

    void print_or_save() {
        keys_.push_back(command_letter(dice_, command_keys[print_or_save_command], 't'));
        answer(file_name());
    }

    Dice& dice_;
    std::span<const uint8_t> text_;
    const test_support::FolderFiles& files_;
    std::ptrdiff_t lines_;
    std::vector<Key> keys_;
};

}  // namespace

std::vector<Key> random_keys(Dice& dice, std::span<const uint8_t> text, const test_support::FolderFiles& files) {
    return KeyWriter(dice, text, files).script();
}

test_support::FolderFiles random_files(Dice& dice, std::size_t text_length) {
    test_support::FolderFiles files;
    if (!dice.chance(35)) return files;
    constexpr std::array<std::string_view, 5> names = {"OLD.TXT", "README", "A.B", "LPT1.OUT", "lower.txt"};
    for (int n = dice.between(1, 3); n > 0; --n) {
        const std::size_t size = dice.chance(50) ? dice.below(text_length + 2000) : dice.below(64);
        files[std::string(any(dice, names))] = std::vector<uint8_t>(size, static_cast<uint8_t>(dice.between(0x20, 0xFF)));
    }
    return files;
}

}  // namespace random_case
