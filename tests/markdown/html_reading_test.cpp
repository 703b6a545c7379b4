// SPDX-License-Identifier: MIT
// What reading the HTML in a Markdown file says, and where: a tag with no
// meaning on the screen once by name, a character without a glyph at its place
// in the file, nothing for what the screen never shows.
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using markdown_test::converted;
using markdown_test::said;
using markdown_test::seen;

TEST(HtmlReading, ATagTheScreenCannotShowIsSaidOnceByNameWhereItFirstStands) {
    const markdown::Conversion conversion = converted(
        "Intro.\n\n<video src=\"a.mp4\">First</video>\n\n<table><tr><td>A <blink>cell</blink> and\n"
        "<video>again</video></td></tr></table>\n\nText <blink>twice</blink>.\n",
        40);
    EXPECT_EQ(said(conversion),
              "3:1 [html] <video> is a tag the text screen cannot show: it is left out, as GitHub leaves it out, "
              "and the text inside it is kept (&lt;video&gt; shows the tag as text)\n"
              "5:18 [html] <blink> is a tag the text screen cannot show: it is left out, as GitHub leaves it out, "
              "and the text inside it is kept (&lt;blink&gt; shows the tag as text)\n");
    const std::string text = seen(conversion.whole.text);
    for (const char* word : {"First", "cell", "again", "twice"}) EXPECT_NE(text.find(word), std::string::npos) << word;
}

// The characters the file holds are said at their own place, inside HTML as
// in Markdown; those a reference makes, where their text begins.
TEST(HtmlReading, ACharacterWithoutAGlyphIsSaidWhereTheFileHoldsIt) {
    const markdown::Conversion held = converted(
        "Intro.\n\n<table>\n<tr><td>x</td><td>a \xE2\x80\x94 b</td></tr>\n</table>\n\n<p align=\"center\">\xE2\x98\x83</p>\n",
        40);
    EXPECT_EQ(said(held),
              "4:21 U+2014 EM DASH has no code page 437 glyph (--transliterate: written as '-')\n"
              "7:19 U+2603 SNOWMAN has no code page 437 glyph (--transliterate: written as '[snowman]')\n");

    const markdown::Conversion made = converted("Intro.\n\n<div>\nsee &mdash; here\n</div>\n", 40);
    EXPECT_EQ(said(made), "3:6 U+2014 EM DASH has no code page 437 glyph (--transliterate: written as '-')\n");
}

TEST(HtmlReading, WhatTheScreenNeverShowsIsNeverFaulted) {
    const markdown::Conversion conversion = converted(
        "Intro <!-- a \xE2\x98\x83 in a comment -->text.\n\n<script>let snow = \"\xE2\x98\x83\";</script>\n\n"
        "<p title=\"\xE2\x98\x83\">Shown</p>\n",
        40);
    EXPECT_FALSE(conversion.has_errors()) << said(conversion);
    EXPECT_EQ(seen(conversion.whole.text), "  Intro text.\n\n  Shown\n");
}

// Shortcodes stand for their emoji in the Markdown's text, between HTML tags
// too, but never in code, in raw HTML's own text or in an address.
TEST(HtmlReading, ShortcodesAreReadInTheMarkdownsTextOnly) {
    markdown::ConversionOptions options;
    options.width = 60;
    options.transliterate = true;
    const markdown::Conversion conversion = converted(
        "Lift-off :rocket: `:tada:` <b>:tada:</b> [:x:](http://a/:x:)\n\n<p>:rocket:</p>\n", options);
    EXPECT_EQ(seen(conversion.whole.text), "  Lift-off [rocket] :tada: [party popper] x http://a/:x:\n\n  :rocket:\n");
}

}  // namespace
