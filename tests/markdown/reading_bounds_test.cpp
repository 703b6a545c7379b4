// SPDX-License-Identifier: MIT
// Markdown read within bounds: nested past what the screen can follow, laid
// out flat with one warning that names the line, and the patterns that cost
// the parsers quadratic time or memory read in linear time, what they show
// kept. The inputs are made here, tens of kilobytes each.
#include "markdown/bare_links.h"
#include "markdown/parser_hazards.h"
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using markdown_test::check_findings;
using markdown_test::converted;
using markdown_test::seen;

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

std::string deeper_line_by_line(std::size_t lines) {
    std::string text;
    for (std::size_t line = 1; line <= lines; ++line) text += std::string(line, '>') + " line" + std::to_string(line - 1) + "\n";
    return text;
}

// As FAQs nest them: a <details> a question, Markdown in each.
std::string nested_details(std::size_t depth) {
    std::string text;
    for (std::size_t level = 0; level < depth; ++level)
        text += "<details><summary>Q" + std::to_string(level) + "</summary>\n\nText " + std::to_string(level) + "\n\n";
    return text + repeated("</details>\n\n", depth);
}

std::string lists_nested_by_indent(std::size_t depth) {
    std::string text;
    for (std::size_t level = 0; level < depth; ++level) text += std::string(2 * level, ' ') + "- level" + std::to_string(level) + "\n";
    return text;
}

// The warnings of a kind, as "LINE:COL message".
std::string warnings(const markdown::Conversion& conversion, std::string_view kind) {
    std::string lines;
    for (const auto& diagnostic : conversion.diagnostics)
        if (diagnostic.kind == kind)
            lines += std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) + " " + diagnostic.message + "\n";
    return lines;
}

struct Deep {
    const char* name;
    std::string markdown;
    std::string warning;  // the one nesting warning, "LINE:COL message", if the input nests containers
    std::string shown;    // a word the screen still shows, from the deepest level
};

void PrintTo(const Deep& deep, std::ostream* out) { *out << deep.name; }

class DeepNesting : public testing::TestWithParam<Deep> {};

TEST_P(DeepNesting, IsReadWithoutRecursionAndLaidOutFlatWithOneWarningNamingItsLine) {
    const Deep& deep = GetParam();
    const markdown::Conversion conversion = converted(deep.markdown, markdown::default_width);
    EXPECT_FALSE(conversion.has_errors());
    EXPECT_EQ(warnings(conversion, "nesting"), deep.warning);
    EXPECT_NE(seen(conversion.whole.text).find(deep.shown), std::string::npos);
    EXPECT_EQ(check_findings(conversion.whole.text), "");
}

const std::string flat = "containers nested deeper than 32 levels: the deeper ones are laid out flat\n";

INSTANTIATE_TEST_SUITE_P(
    Markdown, DeepNesting,
    testing::Values(
        Deep{"QuotesOnALine", std::string(20000, '>') + " deepest", "1:33 " + flat, "deepest"},
        Deep{"ListItemsOnALine", repeated("- ", 20000) + "deepest", "1:33 " + flat, "deepest"},
        Deep{"NumberedItemsOnALine", repeated("1. ", 20000) + "deepest", "1:49 " + flat, "deepest"},
        Deep{"QuotesAfterText", "Intro.\n\n" + std::string(20000, '>') + " deepest\n" + repeated("lazy\n", 100),
             "3:33 " + flat, "lazy"},
        // A list and its item are two containers: the seventeenth list is the 33rd.
        Deep{"ListsNestedByIndent", lists_nested_by_indent(100), "17:33 " + flat, "level99"},
        // The parser places nested emphasis where the outermost begins.
        Deep{"EmphasisNested", std::string(10000, '*') + "deepest" + std::string(10000, '*'), "1:1 " + flat, "deepest"},
        // An image's description is its text: images in images are no containers.
        Deep{"ImagesInImages", repeated("![", 5000) + "deepest" + repeated("](i.png)", 5000), "", "deepest"},
        // The markers dropped, and the emphasis past the 32nd quote: one nesting.
        Deep{"MarkersAndInlinesPastTheDeepest", std::string(40, '>') + " *a* and **b** deepest", "1:33 " + flat, "deepest"},
        // One more level a line: they all lay out flat in the 32nd quote.
        Deep{"DeeperLineByLine", deeper_line_by_line(100), "33:33 " + flat, "line99"},
        // Its items are the 33rd level: flat in their list, said once.
        Deep{"ItemsPastTheDeepestInOneList", std::string(31, '>') + " - a\n" + std::string(31, '>') + " - b\n" +
                                                 std::string(31, '>') + " - c\n",
             "1:33 " + flat, "c"},
        // The HTML counts its containers as Markdown does, to the same depth.
        Deep{"HtmlElements", repeated("<div>", 500) + "deepest" + repeated("</div>", 500), "1:161 " + flat, "deepest"},
        Deep{"HtmlInMarkdown", std::string(30, '>') + " " + repeated("<blockquote>", 20) + "deepest", "1:56 " + flat,
             "deepest"},
        // Flat past 32 <div>s, the emphasis is said where it stands: the quotation marks before it are
        // the file's bytes in the HTML too.
        Deep{"EmphasisInHtmlAfterQuotes", repeated("<div>\n", 32) + "\nSaid \"so\" *deepest*\n", "34:11 " + flat, "deepest"},
        // Sixteen lists and their items: as deep as it may be, and not flat in the HTML either.
        Deep{"MarkdownAtTheDeepestIsNeverFlattenedAgain", lists_nested_by_indent(16), "", "level15"},
        Deep{"DetailsNestedPastTheDeepest", nested_details(45), "129:1 " + flat, "Text 44"}));

struct Slow {
    const char* name;
    std::string markdown;
    std::string warning;  // the one input-limit warning, "LINE:COL message", or none
    std::string shown;    // what the screen still shows of it
};

void PrintTo(const Slow& slow, std::ostream* out) { *out << slow.name; }

class QuadraticPattern : public testing::TestWithParam<Slow> {};

TEST_P(QuadraticPattern, IsReadInLinearTimeAndShown) {
    const Slow& slow = GetParam();
    markdown::ConversionOptions options;
    const markdown::Conversion conversion = converted(slow.markdown, options);
    EXPECT_FALSE(conversion.has_errors());
    EXPECT_EQ(warnings(conversion, "input-limit"), slow.warning);
    const std::string text = seen(conversion.whole.text);
    EXPECT_NE(text.find(slow.shown), std::string::npos) << text.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, QuadraticPattern,
    testing::Values(
        Slow{"ImagesThatNothingCloses", repeated("![[]()", 10000),
             "1:601 10000 '![' that nothing closes in one paragraph: those past the 100th are read as text at once, "
             "as the parser would read them slowly\n",
             "![![![![![![![![![![!["},
        Slow{"ProcessingInstructionsUnclosed", repeated("a <? ", 10000),
             "1:503 10000 '<?' that nothing closes in one paragraph: those past the 100th are read as text at once, "
             "as the parser would read them slowly\n",
             "a <? a <? a <?"},
        Slow{"DeclarationsUnclosed", repeated("a <!A ", 10000),
             "1:603 10000 '<!' that nothing closes in one paragraph: those past the 100th are read as text at once, "
             "as the parser would read them slowly\n",
             "a <!A a <!A"},
        Slow{"AngleLinksUnclosed", repeated("<http://a", 10000), "", "<http://a<http://a<http://a"},
        Slow{"ALinksClosingParentheses", "http://a.b" + std::string(30000, ')'), "", "http://a.b)))"},
        Slow{"ATableOfTooManyCells", repeated("|a", 250) + "|\n" + repeated("|-", 250) + "|\n" + repeated("|b\n", 500),
             "1:1 a table of 250 columns and 500 rows is more than a document can hold: it is shown as text\n",
             "|a|a|a|a|a|a|a"},
        Slow{"AHeaderRowOfManyCells", repeated("|a", 30000) + "|\n" + repeated("|-", 30000) + "|\n",
             "1:1 table rows of up to 30000 cells: the pipes past the 256th of a row are read as text at once, as the "
             "parser would read them slowly\n",
             "|a|a|a|a|a|a|a"},
        Slow{"ABodyRowOfManyCells", "|a|\n|-|\n" + std::string(60000, '|') + "\n",
             "3:1 table rows of up to 59999 cells: the pipes past the 256th of a row are read as text at once, as the "
             "parser would read them slowly\n",
             "\u2502 a \u2502"},
        Slow{"DelimiterRowsUnderNoHeader", "a\n" + repeated("|-|-|\n|-|\n", 20000),
             "763:1 39239 lines that look like a table's delimiter row under no header of their cells, in one "
             "paragraph: they are read as text at once, as the parser would read the paragraph again for each\n",
             "|-|-| |-|"},
        Slow{"AReferenceCopiedAtEachUse", "[a]: http://" + std::string(1000, 'x') + "\n\n" + repeated("[a] ", 2000),
             "1:1 this link reference is used 2000 times and its definition, 1012 bytes, is copied at each use: its "
             "address is left out\n",
             "a a a a a a a a a"},
        Slow{"HtmlEndTagsAstray", repeated("<div>", 2000) + "kept" + repeated("</x>", 10000),
             "1:5121 HTML nested or crowded with attributes past what can be read in good time: the file's HTML is "
             "shown as the text it is\n",
             "<div><div>"},
        Slow{"HtmlAttributesCrowded", "<a" + repeated(" b", 1000) + ">crowded</a>",
             "1:1 HTML nested or crowded with attributes past what can be read in good time: the file's HTML is shown "
             "as the text it is\n",
             "crowded"}));

// The defusing itself, on small texts: what changes and what stays, as the
// first reading gets it (the lines it finds code or HTML in are read again
// as they are: HazardsInCodeAndHtml below).
struct Defusing {
    const char* name;
    std::string markdown;
    std::string defused;  // empty: unchanged
    std::size_t warnings = 1;
};

void PrintTo(const Defusing& defusing, std::ostream* out) { *out << defusing.name; }

class HazardDefusing : public testing::TestWithParam<Defusing> {};

TEST_P(HazardDefusing, ChangesOnlyWhatWouldRunAway) {
    const Defusing& defusing = GetParam();
    const markdown::ParserHazards hazards(defusing.markdown);
    EXPECT_EQ(hazards.defused(), defusing.defused.empty() ? defusing.markdown : defusing.defused);
    EXPECT_EQ(hazards.findings().size(), defusing.defused.empty() ? 0 : defusing.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, HazardDefusing,
    testing::Values(
        Defusing{"ThirtyTwoQuotesStay", std::string(32, '>') + " x\n", ""},
        Defusing{"TheThirtyThirdQuoteGoes", std::string(40, '>') + " x\n", std::string(32, '>') + "x\n"},
        // A list and its item are two levels.
        Defusing{"MarkersOfEveryKind", repeated("> ", 10) + repeated("- ", 5) + repeated("1) ", 20) + "x\n",
                 repeated("> ", 10) + repeated("- ", 5) + repeated("1) ", 6) + "x\n"},
        Defusing{"ARuleOfManyDashesStays", repeated("- ", 40) + "\n", ""},
        // One warning for the lines that lay out flat in one container.
        Defusing{"DeepLinesWarnOnce", std::string(40, '>') + " a\n" + std::string(50, '>') + " b\n",
                 std::string(32, '>') + "a\n" + std::string(32, '>') + "b\n"},
        Defusing{"ClosedInstructionsStay", repeated("<? a ?> ", 150), ""},
        Defusing{"AHundredUnclosedStay", repeated("<? ", 100), ""},
        Defusing{"UnclosedPastAHundredEscaped", repeated("<? ", 101), repeated("<? ", 100) + "\\<? "},
        Defusing{"EachParagraphCountsItsOwn", repeated("<? ", 80) + "\n\n" + repeated("<? ", 80), ""},
        Defusing{"BadgesCloseTheirImages", repeated("[![a](b)](c) ", 150), ""},
        Defusing{"ImagesPastAHundredEscaped", repeated("![[]()", 101), repeated("![[]()", 100) + "!\\[[]()"},
        Defusing{"EscapedOpenersAreNoOpeners", repeated("\\<? ", 150), ""},
        Defusing{"ASmallTableStays", "|a|b|\n|-|-|\n" + repeated("|c|d|\n", 1000), ""},
        // The cells past the bound read as the text of the last.
        Defusing{"AWideRowsPipesPastTheBoundEscaped", repeated("|a", 300) + "|\n" + repeated("|-", 300) + "|\n",
                 repeated("|a", 256) + repeated("\\|a", 44) + "\\|\n" + repeated("|-", 256) + repeated("\\|-", 44) + "\\|\n"},
        Defusing{"DelimiterRowsUnderNoHeaderPastTheAllowance", "a\n" + repeated("|-|-|\n|-|\n", 1000),
                 "a\n" + repeated("|-|-|\n|-|\n", 326) + "|-|-|\n\\|-|\n" + repeated("\\|-|-|\n\\|-|\n", 673)},
        Defusing{"AHugeTableIsText", repeated("|a", 250) + "|\n" + repeated("|-", 250) + "|\n" + repeated("|b\n", 500),
                 repeated("|a", 250) + "|\n\\" + repeated("|-", 250) + "|\n" + repeated("|b\n", 500)},
        Defusing{"AReferenceUsedAFewTimesStays", "[a]: http://" + std::string(1000, 'x') + "\n\n" + repeated("[a] ", 10), ""},
        Defusing{"AReferenceCopiedPastBoundsLosesItsAddress",
                 "[a]: http://" + std::string(1000, 'x') + "\n\n" + repeated("[a] ", 2000),
                 "[a]: <>\n\n" + repeated("[a] ", 2000)}));

// Each hazard's lines, the way the parser reads no text: in indented code, in
// a fence in a list in a quote, and in an HTML block. None of them costs it
// anything there, and they are shown as they are written, with nothing said;
// the same lines as Markdown's text are defused.
struct Hazard {
    const char* name;
    std::string lines;          // the pattern, lines without a line end after the last
    std::string shown_in_html;  // what the HTML block shows of it, where HTML reads it as text
};

void PrintTo(const Hazard& hazard, std::ostream* out) { *out << hazard.name; }

std::string prefixed_lines(const std::string& lines, std::string_view prefix) {
    std::string out;
    for (const std::string& line : markdown_test::lines_of(lines)) out += std::string(prefix) + line + "\n";
    return out;
}

// The warnings the defusing gives, of both its kinds.
std::string defusing_warnings(const markdown::Conversion& conversion) {
    return warnings(conversion, "input-limit") + warnings(conversion, "nesting");
}

class HazardInCodeAndHtml : public testing::TestWithParam<Hazard> {};

TEST_P(HazardInCodeAndHtml, IsShownAsWritten) {
    const Hazard& hazard = GetParam();
    const markdown::ConversionOptions options;
    ASSERT_NE(defusing_warnings(converted(hazard.lines + "\n", options)), "") << "no hazard as Markdown's text";
    const std::pair<const char*, std::string> in_code[] = {
        {"indented code", "Text.\n\n" + prefixed_lines(hazard.lines, "    ")},
        {"a fence in a list in a quote", "> - item\n>\n>   ```\n" + prefixed_lines(hazard.lines, ">   ") + ">   ```\n"},
    };
    for (const auto& [where, markdown] : in_code) {
        const markdown::Conversion conversion = converted(markdown, options);
        EXPECT_EQ(defusing_warnings(conversion), "") << where;
        const std::string text = seen(conversion.whole.text);
        for (std::string line : markdown_test::lines_of(hazard.lines)) {
            line.erase(line.find_last_not_of(' ') + 1);  // the screen shows no blanks at a line's end
            EXPECT_NE(text.find(line), std::string::npos) << where << ": " << line.substr(0, 60);
        }
    }
    const markdown::Conversion html = converted("<div>\n" + hazard.lines + "\n</div>\n", options);
    EXPECT_EQ(defusing_warnings(html), "") << "in an HTML block";
    const std::string text = seen(html.whole.text);
    EXPECT_EQ(text.find('\\'), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find(hazard.shown_in_html), std::string::npos) << text.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, HazardInCodeAndHtml,
    testing::Values(
        Hazard{"QuotesOnALine", std::string(40, '>') + " x", std::string(40, '>') + " x"},
        Hazard{"ListItemsOnALine", repeated("- ", 40) + "x", repeated("- ", 20)},
        Hazard{"ImagesThatNothingCloses", repeated("![[]()", 150), repeated("![[]()", 150)},
        // The HTML parser reads these as instructions and declarations, which show nothing.
        Hazard{"InstructionsUnclosed", repeated("a <? ", 150), "a"},
        Hazard{"DeclarationsUnclosed", repeated("a <!A ", 150), "a"},
        Hazard{"CdataUnclosed", repeated("a <![CDATA[ ", 150), "a"},
        Hazard{"AWideRow", repeated("|a", 300) + "|\n" + repeated("|-", 300) + "|", repeated("|a", 300)},
        Hazard{"ATableOfTooManyCells", repeated("|a", 250) + "|\n" + repeated("|-", 250) + "|" + repeated("\n|b", 500),
               repeated("|a", 250)},
        Hazard{"DelimiterRowsUnderNoHeader", "a" + repeated("\n|-|-|\n|-|", 1000), "|-|-| |-| |-|-|"},
        Hazard{"AReferenceCopiedAtEachUse", "[a]: http://" + std::string(1000, 'x') + "\n\n" + repeated("[a] ", 2000),
               "http://xxxx"}));

struct Bare {
    std::string_view text;
    std::vector<std::string> links;  // each as "TEXT -> ADDRESS"
};

TEST(BareLinks, AreReadAsGitHubReadsThem) {
    const Bare cases[] = {
        {"see www.example.com.", {"www.example.com -> http://www.example.com"}},
        {"(https://a.b/c_(d)) and http://x.y/z).", {"https://a.b/c_(d) -> https://a.b/c_(d)", "http://x.y/z -> http://x.y/z"}},
        {"WWW.UPPER.CASE, ftp://files.example", {"WWW.UPPER.CASE -> http://WWW.UPPER.CASE", "ftp://files.example -> ftp://files.example"}},
        {"mail me@example.org or you.too+x@a-b.c!", {"me@example.org -> mailto:me@example.org", "you.too+x@a-b.c -> mailto:you.too+x@a-b.c"}},
        {"http://a.b/x&amp; http://a.b?q=1&copy;", {"http://a.b/x -> http://a.b/x", "http://a.b?q=1 -> http://a.b?q=1"}},
        {"no www. here, nor x@y, nor @a.b, nor xwww.a.b", {}},
        {"*www.emphasis.org* <http://angle", {"www.emphasis.org -> http://www.emphasis.org"}},
    };
    for (const Bare& bare : cases) {
        std::vector<std::string> found;
        for (const markdown::BareLink& link : markdown::bare_links(bare.text))
            found.push_back(std::string(bare.text.substr(link.start, link.length)) + " -> " + link.address);
        EXPECT_EQ(found, bare.links) << bare.text;
    }
}

}  // namespace
