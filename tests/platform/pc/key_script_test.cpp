// SPDX-License-Identifier: MIT
// Key scripts: names, quoted text, codes and repeats, and the place and the
// reason of every fault.
#include "platform/pc/key_script.h"

#include "platform/pc/pc_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using pc::Key;

std::string described(const std::vector<Key>& keys) {
    std::string text;
    char buffer[8];
    for (const Key key : keys) {
        std::snprintf(buffer, sizeof buffer, "%02X:%02X ", key.scan, key.character);
        text += buffer;
    }
    return text;
}

struct GoodScript {
    const char* script;
    const char* keys;  // as SS:CC, each followed by a space
};

TEST(KeyScript, NamesTextAndCodesBecomeTheirKeys) {
    const GoodScript cases[] = {
        {"", ""},
        {"  \n\t ", ""},
        {"Esc Enter Tab Shift+Tab Backspace Space", "01:1B 1C:0D 0F:09 0F:00 0E:08 39:20 "},
        {"Up Down Left Right PgUp PgDn Home End Ins Del", "48:00 50:00 4B:00 4D:00 49:00 51:00 47:00 4F:00 52:00 53:00 "},
        {"esc PGDN pgdn shift+tab", "01:1B 51:00 51:00 0F:00 "},
        {"F1 F10 F11 F12", "3B:00 44:00 85:00 86:00 "},
        {"Shift+F1 Shift+F10 Ctrl+F1 Alt+F10 Shift+F12 Alt+F12", "54:00 5D:00 5E:00 71:00 88:00 8C:00 "},
        {"Ctrl+A ctrl+z Ctrl+H Ctrl+[ Ctrl+@", "1E:01 2C:1A 23:08 1A:1B 03:00 "},
        {"Alt+T Alt+t Alt+1 Alt+= Alt+/", "14:00 14:00 78:00 83:00 35:00 "},
        {"\"Nn 1!\"", "31:4E 31:6E 39:20 02:31 02:21 "},
        {"\"a\\\"b\\\\\"", "1E:61 28:22 30:62 2B:5C "},
        {"\"\"", ""},
        {"\"# not a comment\"", "04:23 39:20 31:6E 18:6F 14:74 39:20 1E:61 39:20 2E:63 18:6F 32:6D 32:6D 12:65 31:6E 14:74 "},
        {"3B:00 1c:0d ff:FF", "3B:00 1C:0D FF:FF "},
        {"Down*3 \"ab\"*2 00:00*1", "50:00 50:00 50:00 1E:61 30:62 1E:61 30:62 00:00 "},
        {"PgDn # the second page\n# a line of its own\nEsc", "51:00 01:1B "},
    };
    for (const GoodScript& c : cases) {
        EXPECT_EQ(described(pc::parse_key_script(c.script)), c.keys) << c.script;
    }
}

struct BadScript {
    const char* script;
    const char* problem;  // a part of the message
    const char* token;
    int line;
    int column;
};

TEST(KeyScript, AFaultNamesItsTokenAndWhereItStands) {
    const BadScript cases[] = {
        {"PgDown", "no key is named 'PgDown'", "PgDown", 1, 1},
        {"Esc  F13", "no key is named 'F13'", "F13", 1, 6},
        {"F0", "no key is named 'F0'", "F0", 1, 1},
        {"F01", "no key is named 'F01'", "F01", 1, 1},
        {"Shift+A", "no key is named 'Shift+A'", "Shift+A", 1, 1},
        {"Ctrl+1", "no key is named 'Ctrl+1'", "Ctrl+1", 1, 1},
        {"Alt+", "no key is named 'Alt+'", "Alt+", 1, 1},
        {"Alt+Space", "no key is named 'Alt+Space'", "Alt+Space", 1, 1},
        {"Enter\n  Up\n\tpgdwn Esc", "no key is named 'pgdwn'", "pgdwn", 3, 2},
        {"3B:0", "no key is named '3B:0'", "3B:0", 1, 1},
        {"3B:0G", "SS:CC, two hex digits each: '3B:0G'", "3B:0G", 1, 1},
        {"Up \"abc", "no closing '\"'", "\"abc", 1, 4},
        {"\"abc\\", "no closing '\"'", "\"abc\\", 1, 1},
        {"Up \"abc\nDown \"", "no closing '\"' on its line", "\"abc", 1, 4},
        {"\"a\\nb\"", "only \\\" and \\\\ are escapes, not \\n", "\"a\\n", 1, 1},
        {"\"caf\xC3\xA9\"", "characters the US keyboard types", "\"caf\xC3", 1, 1},
        {"\"tab\there\"", "characters the US keyboard types", "\"tab\t", 1, 1},
        {"Down*0", "a repeat is '*' and a count of 1 to 999", "0", 1, 6},
        {"Down*1000", "a repeat is '*' and a count of 1 to 999", "1000", 1, 6},
        {"Up Down*99999999999", "a repeat is '*' and a count of 1 to 999", "99999999999", 1, 9},
        {"Down*", "a repeat is '*' and a count of 1 to 999", "*", 1, 5},
        {"Down*x", "a repeat is '*' and a count of 1 to 999", "*", 1, 5},
        {"*3", "a repeat needs a key before it", "", 1, 1},
        {"Down*3x", "a space must come before 'x'", "x", 1, 7},
        {"\"ab\"Enter", "a space must come before 'Enter'", "Enter", 1, 5},
        {"Enter\"ab\"", "a space must come before '\"ab\"'", "\"ab\"", 1, 6},
        {"F4#x", "no key is named 'F4#x'", "F4#x", 1, 1},
        {"Up T", "no key is named 'T'; text is typed in double quotes, \"T\" (on a shell's command line '\"T\"')",
         "T", 1, 4},
        {"?", "; text is typed in double quotes, \"?\"", "?", 1, 1},
    };
    for (const BadScript& c : cases) {
        try {
            const std::vector<Key> keys = pc::parse_key_script(c.script);
            ADD_FAILURE() << "'" << c.script << "' read as " << described(keys);
        } catch (const pc::KeyScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << c.script << ": " << error.what();
            EXPECT_EQ(error.token, c.token) << c.script;
            EXPECT_EQ(error.line, c.line) << c.script;
            EXPECT_EQ(error.column, c.column) << c.script;
        }
    }
}

// A short script cannot ask for more keys than a run could hold: a million
// keys are pressed, the key past them is refused where it stands.
TEST(KeyScript, AScriptPressesAtMostAMillionKeys) {
    std::string script;
    for (std::size_t keys = 0; keys + 999 <= pc::most_keys; keys += 999) script += "Down*999 ";
    script += "Down*" + std::to_string(pc::most_keys % 999);
    EXPECT_EQ(pc::parse_key_script(script).size(), pc::most_keys);
    for (const std::string& past : {std::string(" Up"), std::string(" \"\"*999 \"ab\"")}) {
        const std::string over = script + past;
        try {
            pc::parse_key_script(over);
            ADD_FAILURE() << "more than a million keys read";
        } catch (const pc::KeyScriptError& error) {
            EXPECT_NE(std::string(error.what()).find("a key script presses at most 1000000 keys"), std::string::npos)
                << error.what();
            EXPECT_EQ(error.offset, over.rfind(' ') + 1);
        }
    }
}

// Every name the table holds reads as its key, whatever its case.
TEST(KeyScript, EveryNamedKeyReadsAsItsKey) {
    for (const pc::NamedKey& named : pc::named_keys()) {
        std::string upper(named.name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& name : {std::string(named.name), upper}) {
            const std::vector<Key> keys = pc::parse_key_script(name);
            ASSERT_EQ(keys.size(), 1u) << name;
            EXPECT_EQ(keys[0].scan, named.key.scan) << name;
            EXPECT_EQ(keys[0].character, named.key.character) << name;
        }
    }
}

}  // namespace
