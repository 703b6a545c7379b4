// SPDX-License-Identifier: MIT
// The characters of a Markdown file as the reader sees them: control
// characters as a text reads them, wherever they stand, said at their own
// line; scripts written without spaces as words; GitHub's shortcodes.
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using markdown_test::check_findings;
using markdown_test::converted;
using markdown_test::said;
using markdown_test::seen;

markdown::Conversion converted_as(std::string_view markdown, bool transliterate) {
    markdown::ConversionOptions options;
    options.width = 40;
    options.title = "";
    options.transliterate = transliterate;
    return converted(markdown, options);
}

struct Control {
    const char* name;
    std::string_view markdown;
    std::string_view seen;  // what the reader sees
    std::string said;       // the diagnostics
};

void PrintTo(const Control& control, std::ostream* out) { *out << control.name; }

class ControlCharacters : public testing::TestWithParam<Control> {};

// Never an error, with stand-ins for other characters or without.
TEST_P(ControlCharacters, AreASpaceBetweenWordsElseNothingAndSaidAtTheirLine) {
    const Control& control = GetParam();
    for (const bool transliterate : {true, false}) {
        const markdown::Conversion conversion = converted_as(control.markdown, transliterate);
        EXPECT_FALSE(conversion.has_errors());
        EXPECT_EQ(seen(conversion.whole.text), control.seen) << "transliterate " << transliterate;
        EXPECT_EQ(said(conversion), control.said) << "transliterate " << transliterate;
        EXPECT_EQ(check_findings(conversion.whole.text), "");
    }
}

// A control character's warning, "LINE:COL [kind] U+NNNN NAME" before it.
std::string left_out(std::string_view where, std::string_view times = "") {
    return std::string(where) + " is a control character; written as a space between words, else left out" +
           std::string(times) + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, ControlCharacters,
    testing::Values(
        Control{"BesideASpace", "Set a\b TTL\n", "  Set a TTL\n", left_out("1:6 [transliterated] U+0008 BACKSPACE")},
        Control{"BetweenWords", "form\ffeed, a\x1B*b*\n", "  form feed, a b\n",
                left_out("1:5 [transliterated] U+000C FORM FEED") + left_out("1:13 [transliterated] U+001B ESCAPE")},
        Control{"ARunIsOneSpace", "a\b\x01" "b\n", "  a b\n",
                left_out("1:2 [transliterated] U+0008 BACKSPACE") +
                    left_out("1:3 [transliterated] U+0001 <control-0001>")},
        // A form feed between the parts of a licence: a line of nothing else is blank.
        Control{"AloneOnItsLine", "Terms.\n\f\nMore terms.\n", "  Terms.\n\n  More terms.\n",
                left_out("2:1 [transliterated] U+000C FORM FEED")},
        Control{"InFencedCode", "Text.\n\n```\ncode a\bb\n\fline\n```\n", "  Text.\n\n    code a b\n    line\n",
                left_out("4:7 [transliterated] U+0008 BACKSPACE") + left_out("5:1 [transliterated] U+000C FORM FEED")},
        Control{"InIndentedCode", "    one\x02two\n    three\x02\n", "    one two\n    three\n",
                left_out("1:8 [transliterated] U+0002 <control-0002>", " (2 times)")},
        Control{"InHtml", "<pre>\nx\by\n</pre>\n\n<p title=\"a\bb\">t\fu</p>\n", "    x y\n\n  t u\n",
                left_out("2:2 [transliterated] U+0008 BACKSPACE", " (2 times)") +
                    left_out("5:17 [transliterated] U+000C FORM FEED")},
        Control{"NextLineAndLineSeparator", "a\u0085b\u2028c\n", "  a b c\n",
                left_out("1:2 [transliterated] U+0085 NEXT LINE") +
                    left_out("1:4 [transliterated] U+2028 LINE SEPARATOR")}));

struct Reading {
    const char* name;
    std::string_view markdown;
    std::string_view seen;
};

void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.name; }

class Characters : public testing::TestWithParam<Reading> {};

TEST_P(Characters, ReadAsTheReaderExpects) {
    const markdown::Conversion conversion = converted_as(GetParam().markdown, true);
    EXPECT_FALSE(conversion.has_errors());
    EXPECT_EQ(seen(conversion.whole.text), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, Characters,
    testing::Values(
        // Chinese and Japanese as README translations write them: words, set
        // apart from Latin words and digits.
        Reading{"ChineseWords", "可以使用bat查看文件，bat会读取3个文件。\n",
                "  keyi shiyong bat chakan wenjian, bat\n  hui du qu 3 ge wenjian.\n"},
        Reading{"KanaRomaji", "RichはPythonのライブラリです。\n", "  Rich ha Python no raiburari desu.\n"},
        // Code, emphasis and links around a Latin word: set apart as in one text.
        Reading{"AcrossElements", "运行`npm install`安装，使用**bat**查看。请先安装[Git](http://g)然后\n",
                "  yunxing npm install anzhuang, shiyong\n  bat chakan. qingxian anzhuang Git\n  http://g ranhou\n"},
        // GitHub's own names only, not Unicode's.
        Reading{"GitHubShortcodes", ":rofl: :art: :worried: :fr: :electric_light_bulb:\n",
                "  [rolling on the floor laughing]\n  [artist palette] [worried face] [flag:\n"
                "  France] :electric_light_bulb:\n"}));

}  // namespace
