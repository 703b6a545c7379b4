// SPDX-License-Identifier: MIT
// Links to the document's own sections, as the reader sees them: the key
// that reaches the heading, else its name; GitHub's names for headings in any
// script, the ids and names of HTML; a link that leads nowhere warned of and
// shown as its text alone, never as the raw name.
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using markdown_test::converted;
using markdown_test::said;
using markdown_test::seen;

struct LinkFixture {
    const char* name;
    std::string_view markdown;
    std::string_view links;  // what the reader sees of the last paragraph, which holds the links
    std::string_view said = "";  // the section-link warnings
};

void PrintTo(const LinkFixture& fixture, std::ostream* out) { *out << fixture.name; }

class SectionLink : public testing::TestWithParam<LinkFixture> {};

TEST_P(SectionLink, TellsTheReaderHowToGetThere) {
    const LinkFixture& fixture = GetParam();
    markdown::ConversionOptions options;
    options.title = "";
    options.width = 60;
    options.transliterate = true;
    const markdown::Conversion conversion = converted(fixture.markdown, options);
    const std::string text = seen(conversion.whole.text);
    const std::size_t last = text.rfind("\n\n");
    ASSERT_NE(last, std::string::npos) << text;
    EXPECT_EQ(text.substr(last + 2), fixture.links) << text;
    std::string links_said;
    for (const std::string& line : markdown_test::lines_of(said(conversion)))
        if (line.find("[section-link]") != std::string::npos) links_said += line + "\n";
    EXPECT_EQ(links_said, fixture.said);
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, SectionLink,
    testing::Values(
        LinkFixture{"AKeyWhereTheContentsListsTheHeading", "## Setup\n\n[Setup](#setup), [it](#Setup).\n",
                    "  Setup (F1), it (F1).\n"},
        // Levels below the two top ones, and headings past the tenth, have no key.
        LinkFixture{"TheNameWhereNoKeyReachesIt",
                    "# A\n\n## B\n\n### Customization\n\nSee [Customization](#customization) and [this](#customization).\n",
                    "  See Customization and this \"Customization\".\n"},
        LinkFixture{"GitHubsNamesLeaveOutPunctuationAndEmoji",
                    "## What's new? (v2.0) \xF0\x9F\x9A\x80\n\n## Usage\n\n## Usage\n\n"
                    "[A](#whats-new-v20-), [B](#usage), [C](#usage-1).\n",
                    "  A (F1), B (F2), C (F3).\n"},
        LinkFixture{"HeadingsInAnyScript",
                    "## \xE8\xAF\xAD\xE6\xB3\x95\xE9\xAB\x98\xE4\xBA\xAE\n\n## \xD0\xA3\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0\n\n"
                    "[A](#\xE8\xAF\xAD\xE6\xB3\x95\xE9\xAB\x98\xE4\xBA\xAE), [B](#%E8%AF%AD%E6%B3%95%E9%AB%98%E4%BA%AE), "
                    "[C](#\xD1\x83\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0).\n",
                    "  A (F1), B (F1), C (F2).\n"},
        // A name given in the HTML leads to the heading of the section it stands in.
        LinkFixture{"HtmlIdsAndNames",
                    "<div id=\"top\">Intro.</div>\n\n<a name=\"faq\"></a>\n\n## Questions\n\n"
                    "Text <span id=\"deep\">here</span>.\n\n<h2 id=\"Other\">Other</h2>\n\n"
                    "[a](#top), [b](#faq), [c](#deep), [d](#other), [e](#questions).\n",
                    "  a, b (F1), c (F1), d (F2), e (F1).\n"},
        // As a browser and GitHub's project page have them, unless the document names them itself.
        LinkFixture{"TopAndReadmeLeadToTheStart", "## Setup\n\n[Back to top](#top), [up](#README).\n",
                    "  Back to top (Home), up (Home).\n"},
        LinkFixture{"ALinkThatLeadsNowhereIsWarnedOfAndShowsItsTextAlone",
                    "## Setup\n\nSee [the guide](#guide) and [it](#%E4%BA%BA).\n",
                    "  See the guide and it.\n",
                    "3:5 [section-link] a link to '#guide', which no heading or anchor of the document is named: its "
                    "text is shown alone\n"
                    "3:29 [section-link] a link to '#\xE4\xBA\xBA', which no heading or anchor of the document is "
                    "named: its text is shown alone\n"}));

}  // namespace
