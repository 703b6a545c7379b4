// SPDX-License-Identifier: MIT
#include "platform/pc/key_script.h"

#include "platform/pc/pc_keys.h"
#include "services/ascii.h"

#include <algorithm>
#include <array>
#include <optional>

namespace pc {
namespace {

struct ModifierPrefix {
    std::string_view prefix;
    Modifier modifier;
};

constexpr std::array<ModifierPrefix, 3> modifier_prefixes{{
    {"Shift+", Modifier::shift},
    {"Ctrl+", Modifier::ctrl},
    {"Alt+", Modifier::alt},
}};

constexpr char quote = '"';
constexpr char escape = '\\';
constexpr char comment = '#';
constexpr char repeat_mark = '*';

using ascii::lower;

bool same_name(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

std::optional<int> hex_digit(char c) {
    if (ascii::is_digit(c)) return c - '0';
    if (lower(c) >= 'a' && lower(c) <= 'f') return lower(c) - 'a' + 10;
    return std::nullopt;
}

std::optional<uint8_t> hex_byte(std::string_view digits) {
    if (digits.size() != 2) return std::nullopt;
    const auto high = hex_digit(digits[0]);
    const auto low = hex_digit(digits[1]);
    if (!high || !low) return std::nullopt;
    return static_cast<uint8_t>(*high << 4 | *low);
}

// "F7" to 7; nothing for anything else.
std::optional<int> function_number(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || lower(name[0]) != 'f') return std::nullopt;
    int number = 0;
    for (const char c : name.substr(1)) {
        if (!ascii::is_digit(c)) return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (name[1] == '0') return std::nullopt;
    return number;
}

std::optional<Key> with_modifier(Modifier modifier, std::string_view rest) {
    if (const auto number = function_number(rest)) return function_key(*number, modifier);
    if (rest.size() != 1) return std::nullopt;
    if (modifier == Modifier::ctrl) return ctrl_key(rest[0]);
    if (modifier == Modifier::alt) return alt_key(rest[0]);
    return std::nullopt;
}

std::optional<Key> named(std::string_view name) {
    for (const NamedKey& key : named_keys()) {
        if (same_name(key.name, name)) return key.key;
    }
    if (const auto number = function_number(name)) return function_key(*number);
    for (const ModifierPrefix& prefix : modifier_prefixes) {
        if (name.size() > prefix.prefix.size() && same_name(name.substr(0, prefix.prefix.size()), prefix.prefix))
            return with_modifier(prefix.modifier, name.substr(prefix.prefix.size()));
    }
    return std::nullopt;
}

// The commonest slip, a letter or a sign meant as typed text, gets its
// quoted form, and the form a shell passes on whole. A backslash or a single
// quote would need more escapes than a hint should show.
std::string typing_hint(std::string_view word) {
    if (word.size() != 1 || word[0] == escape || word[0] == '\'' || !key_typing(word[0])) return "";
    const std::string quoted = std::string(1, quote) + word[0] + quote;
    return "; text is typed in double quotes, " + quoted + " (on a shell's command line '" + quoted + "')";
}

class Parser {
public:
    explicit Parser(std::string_view script) : script_(script) {}

    std::vector<Key> keys() {
        for (;;) {
            while (at_ < script_.size() && ascii::is_space(script_[at_])) ++at_;
            if (at_ == script_.size()) return keys_;
            if (script_[at_] == comment) {
                while (at_ < script_.size() && script_[at_] != '\n') ++at_;
                continue;
            }
            token_start_ = at_;
            const std::vector<Key> token = script_[at_] == quote ? quoted() : word();
            const int times = repeat();
            if (token.size() * static_cast<std::size_t>(times) > most_keys - keys_.size())
                fail("a key script presses at most " + std::to_string(most_keys) + " keys, and this one passes that here");
            for (int i = 0; i < times; ++i) keys_.insert(keys_.end(), token.begin(), token.end());
            if (at_ < script_.size() && !ascii::is_space(script_[at_])) {
                token_start_ = at_;
                while (at_ < script_.size() && !ascii::is_space(script_[at_])) ++at_;
                fail("a space must come before '" + std::string(token_text()) + "'");
            }
        }
    }

private:
    // The token's text from its start to at_.
    std::string_view token_text() const { return script_.substr(token_start_, at_ - token_start_); }

    [[noreturn]] void fail(const std::string& problem) const {
        int line = 1;
        std::size_t line_start = 0;
        for (std::size_t i = 0; i < token_start_; ++i) {
            if (script_[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
        }
        throw KeyScriptError(problem, std::string(token_text()), token_start_, line,
                             static_cast<int>(token_start_ - line_start + 1));
    }

    // A key name or SS:CC, up to white space or a repeat.
    std::vector<Key> word() {
        while (at_ < script_.size() && !ascii::is_space(script_[at_]) && script_[at_] != repeat_mark && script_[at_] != quote) ++at_;
        const std::string_view text = token_text();
        if (text.empty()) fail("a repeat needs a key before it");
        if (text.size() == 5 && text[2] == ':') {
            const auto scan = hex_byte(text.substr(0, 2));
            const auto character = hex_byte(text.substr(3, 2));
            if (!scan || !character) fail("a key by its codes is SS:CC, two hex digits each: '" + std::string(text) + "'");
            return {Key{*scan, *character}};
        }
        if (const auto key = named(text)) return {*key};
        fail("no key is named '" + std::string(text) + "'" + typing_hint(text));
    }

    bool line_ends() const { return at_ == script_.size() || script_[at_] == '\n' || script_[at_] == '\r'; }

    // Quoted text, each character typed; it ends on its own line.
    std::vector<Key> quoted() {
        std::vector<Key> typed;
        ++at_;
        for (;;) {
            if (line_ends()) fail("the quoted text has no closing '\"' on its line");
            char c = script_[at_++];
            if (c == quote) return typed;
            if (c == escape) {
                if (line_ends()) fail("the quoted text has no closing '\"' on its line");
                c = script_[at_++];
                if (c != quote && c != escape) fail(std::string("inside quotes only \\\" and \\\\ are escapes, not \\") + c);
            }
            const std::optional<Key> key = ascii::is_printable(c) ? key_typing(c) : std::nullopt;
            if (!key) {
                fail(ascii::is_printable(c) ? std::string("no key types '") + c + "'"
                                           : "quoted text holds only characters the US keyboard types "
                                             "(space to '~'); give another key as SS:CC");
            }
            typed.push_back(*key);
        }
    }

    // "*N" behind a token, or once. A count at fault is the token reported,
    // the key before it being fine; a '*' without one is.
    int repeat() {
        if (at_ == script_.size() || script_[at_] != repeat_mark) return 1;
        const std::size_t mark = at_++;
        int times = 0;
        std::size_t digits = 0;
        for (; at_ < script_.size() && ascii::is_digit(script_[at_]); ++at_, ++digits) {
            if (times <= largest_repeat) times = times * 10 + (script_[at_] - '0');
        }
        if (digits == 0 || times < 1 || times > largest_repeat) {
            token_start_ = digits == 0 ? mark : mark + 1;
            fail("a repeat is '*' and a count of 1 to " + std::to_string(largest_repeat));
        }
        return times;
    }

    std::string_view script_;
    std::size_t at_ = 0;
    std::size_t token_start_ = 0;
    std::vector<Key> keys_;
};

}  // namespace

std::vector<Key> parse_key_script(std::string_view script) { return Parser(script).keys(); }

}  // namespace pc
