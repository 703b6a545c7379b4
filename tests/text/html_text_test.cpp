// SPDX-License-Identifier: MIT
#include "text/html_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// What HTML reads as markup is written as references, in text and in a
// double-quoted attribute alike; everything else, UTF-8 included, stays.
TEST(HtmlText, WritesHtmlsOwnCharactersAsReferences) {
    const struct {
        std::string_view text;
        std::string_view html;
    } cases[] = {
        {"<b>\"Notes\" & more</b>", "&lt;b&gt;&quot;Notes&quot; &amp; more&lt;/b&gt;"},
        {"&amp;", "&amp;amp;"},  // text, never a reference already made
        {"it's", "it's"},        // attributes are double-quoted
        {"Kestan\xC3\xA9 \xE2\x95\x90", "Kestan\xC3\xA9 \xE2\x95\x90"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::html_text(c.text), c.html) << c.text;
}

}  // namespace
