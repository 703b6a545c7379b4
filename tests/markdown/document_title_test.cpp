// SPDX-License-Identifier: MIT
// The framed title as a reader sees it: asked for, else the front matter's,
// else the first heading when it is of the first level, else a README's
// folder's name, else the first heading, else the file's name; badges never
// in it, front matter never shown as text. Each fixture is what the reader
// sees, at 30 columns, with "notes" for the file's name unless it says.
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using markdown_test::check_findings;
using markdown_test::converted;
using markdown_test::seen;

struct TitleFixture {
    const char* name;
    std::string_view markdown;
    std::optional<std::string> asked;  // --title
    std::string_view expected;
    std::string file = "notes";  // the file's stem
    std::string folder = "docs";  // and its folder's name
};

void PrintTo(const TitleFixture& fixture, std::ostream* out) { *out << fixture.name; }

class TitleRule : public testing::TestWithParam<TitleFixture> {};

TEST_P(TitleRule, FramesTheDocumentsOwnTitle) {
    const TitleFixture& fixture = GetParam();
    const markdown::Conversion conversion = converted(fixture.markdown, 30, fixture.asked, fixture.file, fixture.folder);
    EXPECT_FALSE(conversion.has_errors());
    EXPECT_EQ(seen(conversion.whole.text), fixture.expected);
    EXPECT_EQ(check_findings(conversion.whole.text), "");
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, TitleRule,
    testing::Values(
        TitleFixture{"FrontMatterTitleAndDescription",
                     "---\ntitle: Guide\ndescription: How to\nlayout: page\n---\n# Start\n\nText.\n", std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║      G  U  I  D  E       ║\n"
                     "  ║          How to          ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  CONTENTS\n"
                     "  F1    Start\n"
                     "\n"
                     "══╡ Start ╞═══════════════════\n"
                     "\n"
                     "  Text.\n"},
        TitleFixture{"FrontMatterValuesQuotedOrFolded",
                     "---\ntitle: 'It''s \"here\"' # not this\ndescription: >\n  two\n  lines\n---\nText.\n",
                     std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║       It's \"here\"        ║\n"
                     "  ║        two lines         ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  Text.\n"},
        TitleFixture{"FrontMatterWithoutTitleIsNeverShown", "---\nlayout: page\n---\n\nText.\n", std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║      N  O  T  E  S       ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  Text.\n"},
        TitleFixture{"UnclosedFrontMatterIsARuleAndText", "---\ntitle: x\n", std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║      N  O  T  E  S       ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  ────────────────────────────\n"
                     "\n"
                     "  title: x\n"},
        TitleFixture{"HtmlHeadingAfterACentredLogo",
                     "<!-- logo -->\n<p align=\"center\"><img src=\"logo.png\" alt=\"Logo\"></p>\n"
                     "<h1 align=\"center\">Tool</h1>\n\n## Use\n\nText.\n",
                     std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║        T  O  O  L        ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  CONTENTS\n"
                     "  F1    Use\n"
                     "\n"
                     "             [Logo]\n"
                     "\n"
                     "══╡ Use ╞═════════════════════\n"
                     "\n"
                     "  Text.\n"},
        TitleFixture{"HeadingOfAnyLevelAfterBadgesAndComments",
                     "<!-- build -->\n\n[![ci](ci.svg)](http://ci) ![v1](v.svg)\n\n### Tool\n\nText.\n\n## Use\n",
                     std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║        T  O  O  L        ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  CONTENTS\n"
                     "  F1    Use\n"
                     "\n"
                     "  [ci] [v1]\n"
                     "\n"
                     "  Text.\n"
                     "\n"
                     "══╡ Use ╞═════════════════════\n"},
        TitleFixture{"SetextHeadingOpening", "Tool\n====\n\nText.\n", std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║        T  O  O  L        ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  Text.\n"},
        // Paragraphs, images and HTML above the first heading do not matter.
        TitleFixture{"TheFirstHeadingOfTheFirstLevel",
                     "<p align=\"center\"><img src=\"logo.png\" alt=\"Logo\"></p>\n<p align=\"center\">A tool.</p>\n\n"
                     "Intro.\n\n# Later\n\n## Use\n",
                     std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║      L  A  T  E  R       ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  CONTENTS\n"
                     "  F1    Use\n"
                     "\n"
                     "             [Logo]\n"
                     "\n"
                     "            A tool.\n"
                     "\n"
                     "  Intro.\n"
                     "\n"
                     "══╡ Use ╞═════════════════════\n"},
        TitleFixture{"BadgesAreNoPartOfTheTitle",
                     "# vuejs/core [![npm](n.svg)](http://n) [![build status](b.svg)](http://b)\n\nText.\n", std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║        vuejs/core        ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  Text.\n"},
        // A heading of another level first: a README is named for its folder,
        // a logo alone is no heading's text.
        TitleFixture{"AReadmeNamedForItsFolder",
                     "<h1><img src=\"logo.svg\" alt=\"gitmoji\"></h1>\n\n## About\n\nText.\n\n# Later\n", std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║   G  I  T  M  O  J  I    ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  CONTENTS\n"
                     "  F1      About\n"
                     "  F2    Later\n"
                     "\n"
                     "  [gitmoji]\n"
                     "\n"
                     "──┤ About ├───────────────────\n"
                     "\n"
                     "  Text.\n"
                     "\n"
                     "══╡ Later ╞═══════════════════\n",
                     "README.zh-CN", "gitmoji"},
        TitleFixture{"ElseTheFirstHeading", "Intro.\n\n## About\n\nText.\n", std::nullopt,
                     "  ╔══════════════════════════╗\n"
                     "  ║      A  B  O  U  T       ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  CONTENTS\n"
                     "  F1    About\n"
                     "\n"
                     "  Intro.\n"
                     "\n"
                     "══╡ About ╞═══════════════════\n"
                     "\n"
                     "  Text.\n"},
        TitleFixture{"AskedTitleBeforeFrontMatters", "---\ntitle: Theirs\ndescription: Kept\n---\n# Heading\n",
                     "Mine",
                     "  ╔══════════════════════════╗\n"
                     "  ║        M  I  N  E        ║\n"
                     "  ║           Kept           ║\n"
                     "  ╚══════════════════════════╝\n"
                     "\n"
                     "  CONTENTS\n"
                     "  F1    Heading\n"
                     "\n"
                     "══╡ Heading ╞═════════════════\n"},
        TitleFixture{"EmptyAskedTitleFramesNothing", "---\ntitle: Theirs\n---\n# Heading\n", "",
                     "  CONTENTS\n"
                     "  F1    Heading\n"
                     "\n"
                     "══╡ Heading ╞═════════════════\n"}));

// The front matter's lines are blanked, not dropped: what is said of the
// Markdown below names the lines as the file numbers them, and what is said
// of the front matter's title, the place it is written.
TEST(FrontMatter, KeepsTheLinesOfTheFileBelowIt) {
    const markdown::Conversion conversion =
        converted("---\ntitle: Lift \xF0\x9F\x9A\x80 off\nkeys:\n  - a\n---\n\nText <blink>here</blink>.\n", 30);
    ASSERT_EQ(conversion.diagnostics.size(), 2u);
    EXPECT_EQ(conversion.diagnostics[0].line, 2);
    EXPECT_EQ(conversion.diagnostics[0].column, 8);
    EXPECT_EQ(conversion.diagnostics[0].message,
              "U+1F680 ROCKET has no code page 437 glyph (--transliterate: written as '[rocket]')");
    EXPECT_EQ(conversion.diagnostics[1].line, 7);
    EXPECT_EQ(conversion.diagnostics[1].column, 6);
    EXPECT_EQ(conversion.diagnostics[1].kind, "html");
}

// A character stood in for in the front matter and below it is said of the
// Markdown where the Markdown has it first, as often as it has it.
TEST(FrontMatter, LeavesWhatIsSaidOfTheMarkdownBelowItAsItIs) {
    markdown::ConversionOptions options;
    options.transliterate = true;
    const markdown::Conversion conversion = converted("---\ntitle: A \u2603\n---\n\n\u2603 and \u2603.\n", options);
    ASSERT_EQ(conversion.diagnostics.size(), 2u);
    EXPECT_EQ(conversion.diagnostics[0].line, 2);
    EXPECT_EQ(conversion.diagnostics[1].line, 5);
    EXPECT_EQ(conversion.diagnostics[1].column, 1);
    EXPECT_TRUE(conversion.diagnostics[1].message.ends_with("(2 times)")) << conversion.diagnostics[1].message;
}

}  // namespace
