// SPDX-License-Identifier: MIT
#include "text/shortcodes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Shortcode {
    const char* name;
    std::string_view written;
    std::string_view read;
};

void PrintTo(const Shortcode& c, std::ostream* out) { *out << c.name; }

class Shortcodes : public testing::TestWithParam<Shortcode> {};

TEST_P(Shortcodes, AreReadAsTheEmojiTheyName) {
    EXPECT_EQ(text::with_shortcode_emoji(GetParam().written), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Shortcodes,
    testing::Values(
        Shortcode{"one_word", "Lift-off :rocket:!", "Lift-off \U0001F680!"},
        Shortcode{"common_names", ":tada: :+1: :white_check_mark:", "\U0001F389 \U0001F44D \u2705"},
        // Names a hand-made list lacked, found in READMEs.
        Shortcode{"the_whole_list", ":rofl: :art: :worried:", "\U0001F923 \U0001F3A8 \U0001F61F"},
        Shortcode{"a_flag", ":fr:", "\U0001F1EB\U0001F1F7"},
        Shortcode{"a_keycap", ":hash:", "#\uFE0F\u20E3"},
        Shortcode{"joined_emoji", ":family_man_woman_girl:", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        Shortcode{"side_by_side", ":fire::fire:", "\U0001F525\U0001F525"},
        // The closing colon of what names nothing may open a shortcode.
        Shortcode{"after_a_colon", "note:rocket: q:zz:rocket:", "note\U0001F680 q:zz\U0001F680"},
        Shortcode{"unknown", ":no_such_emoji: stays", ":no_such_emoji: stays"},
        // GitHub reads only its own names, not Unicode's.
        Shortcode{"a_unicode_name", ":electric_light_bulb: :latin_small_letter_a:",
                  ":electric_light_bulb: :latin_small_letter_a:"},
        Shortcode{"times_and_addresses", "at 10:30:45, 3:2, fe80::1:2 |:-:|", "at 10:30:45, 3:2, fe80::1:2 |:-:|"},
        Shortcode{"capitals_are_no_shortcode", ":Rocket:", ":Rocket:"},
        Shortcode{"colons_alone", ":: : :", ":: : :"},
        Shortcode{"cut_short", "end :rocket", "end :rocket"}));

}  // namespace
