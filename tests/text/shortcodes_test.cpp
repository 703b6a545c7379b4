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
        Shortcode{"unicode_name", "Lift-off :rocket:!", "Lift-off \U0001F680!"},
        Shortcode{"unicode_name_of_words", ":electric_light_bulb: idea", "\U0001F4A1 idea"},
        Shortcode{"common_name", ":tada: :+1: :white_check_mark:", "\U0001F389 \U0001F44D \u2705"},
        Shortcode{"side_by_side", ":fire::fire:", "\U0001F525\U0001F525"},
        // The closing colon of what names nothing may open a shortcode.
        Shortcode{"after_a_colon", "note:rocket: a:b:rocket:", "note\U0001F680 a:b\U0001F680"},
        Shortcode{"unknown", ":no_such_emoji: stays", ":no_such_emoji: stays"},
        Shortcode{"a_name_that_is_no_emoji", ":latin_small_letter_a:", ":latin_small_letter_a:"},
        Shortcode{"times_and_ratios", "at 10:30:45, 3:2", "at 10:30:45, 3:2"},
        Shortcode{"capitals_are_no_shortcode", ":Rocket:", ":Rocket:"},
        Shortcode{"colons_alone", ":: : :", ":: : :"},
        Shortcode{"cut_short", "end :rocket", "end :rocket"}));

}  // namespace
