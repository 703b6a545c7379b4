// SPDX-License-Identifier: MIT
// Markdown converted to tilde markup: each construct, alone and nested, against
// the exact text it must give. Texts are written with their glyphs and "\n"
// for CR LF; the theme is dark, whose own colour is ~07.
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using markdown_test::check_findings;
using markdown_test::converted;
using markdown_test::seen;
using markdown_test::shown;

// One conversion case, filled by position: name, Markdown, expected text and, where 30 columns
// will not do, a width. The two texts are views, so what they point at must outlive the test run;
// string literals do, a std::string built for a fixture would not. A view made from a literal also
// ends at the first NUL, so a case with a NUL byte in it would need an explicit length.
struct Fixture {
    // Appears in failure messages through PrintTo and is not part of the test's own name: no name
    // generator is given to the suites, so GoogleTest numbers the cases by position. Inserting a
    // fixture in the middle therefore shifts the numbers of those after it, which matters to a
    // filter that picks a case by number.
    const char* name;
    // The source as a file would hold it, line ends included. Trailing blanks carry meaning here:
    // the two after "One" in HardBreaksKept are what makes the hard break.
    std::string_view markdown;
    // Written as shown gives it, so colour codes count as text to match but take no column. A line
    // that sets a colour goes back to ~07 before it ends. In
    // LongLineInTheDocumentsColourFromThe80th, four blanks and 75 digits in ~0B fill 79 columns,
    // then ~07 comes and the remaining 5678 stand in the document's own colour.
    std::string_view expected;
    // Columns of a whole line, the margin of two included. In ParagraphFilledToTheWidth the second
    // line takes 2 + 22 = 24 columns; a blank and "wraps." would make 31, one too many for 30, so
    // the word moves down. It is no hard limit: code lines and words too long for it run past it.
    std::size_t width = 30;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Fixture. Without it a failing case would be printed as the raw bytes of the struct, and with
// cases known by number alone it would be hard to tell which one failed.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }

// Holds no state of its own. It is instantiated twice, under the prefixes Markdown and Html, so
// that both groups run through the same test body and HTML is held to the same checks as the
// Markdown it stands for.
class Construct : public testing::TestWithParam<Fixture> {};

// Runs once for each fixture. The checks are EXPECTs, so one run reports a wrong text and a
// finding of check together instead of stopping at the first.
TEST_P(Construct, GivesItsMarkupWhichCheckPasses) {
    const Fixture& fixture = GetParam();
    // The title is passed explicitly, which keeps the first heading a section.
    // HtmlHeadingsAmongTheMarkdownOnes depends on that: its "# One" is listed as F1 and anchored,
    // where a call that leaves the title out, as in TitleContentsAndAnchors, turns the first
    // heading into the frame.
    const markdown::Conversion conversion = converted(fixture.markdown, fixture.width, "");
    // Asks about errors alone. A conversion may still carry warnings and pass here, so a fixture
    // does not prove that its Markdown converts without a diagnostic.
    EXPECT_FALSE(conversion.has_errors());
    // shown keeps the colour codes and anchors in the text it returns, where seen drops them. A
    // wrong colour thus fails here even when the words and the layout are right.
    EXPECT_EQ(shown(conversion.whole.text), fixture.expected);
    // Given the converted text itself, not the form made by shown for comparing, since the
    // converted bytes are what a reader of the markup gets.
    EXPECT_EQ(check_findings(conversion.whole.text), "");
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, Construct,
    testing::Values(
        Fixture{"ParagraphFilledToTheWidth",
                "Twenty-eight columns, exact\nfit then one more word wraps.\n",
                "~07  Twenty-eight columns, exact\n"
                "  fit then one more word\n"
                "  wraps.\n"},
        Fixture{"HardBreaksKept", "One  \ntwo\\\nthree\nfour\n", "~07  One\n  two\n  three four\n"},
        // An address, a command or a name is of no use cut: the sideways view reaches the rest.
        Fixture{"WordLongerThanTheWidthStandsWholeOnALineOfItsOwn",
                "a 0123456789012345678901234567890123 b `x-y-z-0123456789012345678901234567890` c\n"
                "[d](http://example.com/0123456789012345678901234567890) e\n",
                "~07  a\n  0123456789012345678901234567890123\n  b\n"
                "  ~0Ax-y-z-0123456789012345678901234567890~07\n  c d\n"
                "  ~08http://example.com/0123456789012345678901234567890~07\n  e\n"},
        Fixture{"EmphasisStrongCodeStrikethrough", "a *em* **strong** `co de` ~~gone~~ ***both***\n",
                "~07  a ~0Bem ~0Fstrong ~0Aco de ~08gone ~0Fboth~07\n"},
        // At a line's end too: the line end is a space.
        Fixture{"SpacesBesideCodeKept", "set the\n`RUSTFMT` variable, `a`\nb (`c`) `d`e\n",
                "~07  set the ~0ARUSTFMT ~07variable, ~0Aa~07\n  b (~0Ac~07) ~0Ad~07e\n"},
        Fixture{"LinksAutolinksImages",
                "[text](http://x.y) <http://a.b> www.c.d ![alt *x*](p.png) <me@x.y>\n",
                "~07  text ~08http://x.y http://a.b~07\n"
                "  ~08www.c.d ~0D[alt x] ~08me@x.y~07\n"},
        Fixture{"BulletsNested", "- one\n- two\n  - inner\n    - deeper\n- three\n",
                "~07  ~0E■ ~07one\n  ~0E■ ~07two\n    ~0E∙ ~07inner\n      ~0E─ ~07deeper\n  ~0E■ ~07three\n"},
        Fixture{"NumbersAlignedAndHanging", "9. nine\n10. ten and more words to wrap\n\n3) x\n",
                "~07   ~0E9. ~07nine\n  ~0E10. ~07ten and more words to\n      wrap\n\n  ~0E3) ~07x\n"},
        Fixture{"TaskList", "- [x] done\n- [ ] open\n", "~07  ~0E[√] ~07done\n  ~0E[ ] ~07open\n"},
        Fixture{"LooseListSpaced", "- loose\n\n- items\n", "~07  ~0E■ ~07loose\n\n  ~0E■ ~07items\n"},
        Fixture{"CodeKeepsItsLines",
                "```sh\ncode  line that is much longer than the width\n\tTab\n```\n\n    indented\n",
                "~07    ~0Bcode  line that is much longer than the width~07\n"
                "        ~0BTab~07\n\n"
                "    ~0Bindented~07\n"},
        Fixture{"QuoteWithBar", "> quoted text that wraps at the bar\n>\n> more\n",
                "~07  ~08▌ ~07quoted text that wraps at\n  ~08▌ ~07the bar\n  ~08▌~07\n  ~08▌ ~07more\n"},
        // The marker alone on the quote's first line, in any case; a quote whose first line says more stays a quote.
        Fixture{"GitHubsAlertsTitledInTheirColours",
                "> [!NOTE]\n> Useful information.\n\n> [!warning]\n> Take *care*.\n\n> [!CAUTION]\n\n"
                "> [!TIP] on the same line\n",
                "~07  ~0B▌ Note~07\n  ~0B▌ ~07Useful information.\n\n"
                "  ~0E▌ Warning~07\n  ~0E▌ ~07Take ~0Bcare~07.\n\n"
                "  ~0C▌ Caution~07\n\n"
                "  ~08▌ ~07[!TIP] on the same line\n"},
        Fixture{"ListInAQuote", "> - list in\n>   a quote\n> - two\n",
                "~07  ~08▌ ~0E■ ~07list in a quote\n  ~08▌ ~0E■ ~07two\n"},
        Fixture{"CodeInAList", "- item\n\n  ```\n  code\n  ```\n- next\n",
                "~07  ~0E■ ~07item\n\n      ~0Bcode~07\n\n  ~0E■ ~07next\n"},
        Fixture{"QuoteInAListInAQuote", "> 1. > deep\n",
                "~07  ~08▌ ~0E1. ~08▌ ~07deep\n"},
        Fixture{"DeepNestingKeepsAFewColumns", "> > > > > > > > > > - deep words here\n",
                "~07  ~08▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌ ~0E■ ~07deep\n"
                "  ~08▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌   ~07words\n"
                "  ~08▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌ ▌   ~07here\n",
                20},
        Fixture{"ThematicBreak", "a\n\n***\n\nb\n", "~07  a\n\n  ~08────────────────────────────~07\n\n  b\n"},
        Fixture{"TildesDoubledBackslashesAsWritten", "~ and ~~ and \\\\ back \\~ and ~1F\n",
                "~07  ~~ and ~~~~ and \\ back ~~ and\n  ~~1F\n"},
        Fixture{"TildeBeforeHexDigitsKeptOffASidewaysStep", "abcdefghijklmn~1F and ~~~1F\n",
                // the second tilde would be byte 20, where Right starts the view
                "~07  abcdefghijklmn~07~~1F and ~~~~~~1F\n"},
        Fixture{"RawHtmlLaidOut", "text <b>bold</b> more\n\n<div>\nblock\n</div>\n\nafter\n",
                "~07  text ~0Fbold ~07more\n\n  block\n\n  after\n"},
        Fixture{"Table",
                "| a | bb |\n|:-|-:|\n| ccc | d |\n",
                "~07  ~08┌─────┬────┐~07\n"
                "  ~08│ ~0Fa   ~08│ ~0Fbb ~08│~07\n"
                "  ~08╞═════╪════╡~07\n"
                "  ~08│ ~07ccc ~08│  ~07d ~08│~07\n"
                "  ~08└─────┴────┘~07\n"},
        Fixture{"TableWiderThanTheWidthWrapsItsCells",
                "| name | what it is |\n|:-:|---|\n| x | a long cell that wraps |\n| `y` | short |\n",
                "~07  ~08┌──────┬───────────────────┐~07\n"
                "  ~08│ ~0Fname ~08│ ~0Fwhat it is        ~08│~07\n"
                "  ~08╞══════╪═══════════════════╡~07\n"
                "  ~08│  ~07x   ~08│ ~07a long cell that  ~08│~07\n"
                "  ~08│      │ ~07wraps             ~08│~07\n"
                "  ~08├──────┼───────────────────┤~07\n"
                "  ~08│  ~0Ay   ~08│ ~07short             ~08│~07\n"
                "  ~08└──────┴───────────────────┘~07\n"},
        Fixture{"LongLineInTheDocumentsColourFromThe80th",
                "    0123456789012345678901234567890123456789012345678901234567890123456789012345678\n",
                "~07    ~0B012345678901234567890123456789012345678901234567890123456789012345678901234~07"
                "5678\n"},
        Fixture{"LongLineClosesItsColourOnABlankToo",
                "    012345678901234567890123456789012345678901234567890123456789012345678901234 678\n",
                "~07    ~0B012345678901234567890123456789012345678901234567890123456789012345678901234~07"
                " 678\n"}));

// The HTML written in Markdown, construct by construct, laid out as the
// Markdown that means the same is.
INSTANTIATE_TEST_SUITE_P(
    Html, Construct,
    testing::Values(
        Fixture{"PreKeepsItsLinesAndTabs",
                "<pre>\nfirst\n\tTabbed <b>bold</b> &amp; more\n</pre>\n",
                "~07    ~0Bfirst~07\n"
                "        ~0BTabbed bold & more~07\n"},
        Fixture{"TableWithHeaderAndSpans",
                "<table>\n<tr><th>Name</th><th align=\"right\">Size</th></tr>\n<tr><td>a</td><td>10</td></tr>\n<tr><td colspan=\"2\">both</td></tr>\n<tr><td rowspan=\"2\">tall</td><td>1</td></tr>\n<tr><td>2</td></tr>\n</table>\n",
                "~07  ~08┌──────┬──────┐~07\n"
                "  ~08│ ~0FName ~08│ ~0FSize ~08│~07\n"
                "  ~08╞══════╪══════╡~07\n"
                "  ~08│ ~07a    ~08│   ~0710 ~08│~07\n"
                "  ~08│ ~07both ~08│      │~07\n"
                "  ~08│ ~07tall ~08│    ~071 ~08│~07\n"
                "  ~08│      │    ~072 ~08│~07\n"
                "  ~08└──────┴──────┘~07\n"},
        Fixture{"DetailsAsItsBoldSummaryAndItsBody",
                "<details>\n<summary>Click to see</summary>\n\nHidden *text* here.\n\n</details>\n",
                "~07  ~0FClick to see~07\n"
                "\n"
                "  Hidden ~0Btext ~07here.\n"},
        Fixture{"ParagraphsDivsAndSpans",
                "<p>One</p><div>Two <span>three</span></div>\n",
                "~07  One\n"
                "\n"
                "  Two three\n"},
        Fixture{"CenterAndAlignCentred",
                "<center>Middle</center>\n\n<p align=\"center\">Also <b>centred</b></p>\n\n<div style=\"text-align: center\">Styled</div>\n",
                "~07             Middle\n"
                "\n"
                "          Also ~0Fcentred~07\n"
                "\n"
                "             Styled\n"},
        Fixture{"BlockquoteWithABar",
                "<blockquote>Quoted <em>words</em> that wrap at the bar</blockquote>\n",
                "~07  ~08▌ ~07Quoted ~0Bwords ~07that wrap at\n"
                "  ~08▌ ~07the bar\n"},
        Fixture{"LineBreaksNeverGlueWords",
                "Line one<br>line two<br/>and<br>\nthree <br> four\n",
                "~07  Line one\n"
                "  line two\n"
                "  and\n"
                "  three\n"
                "  four\n"},
        Fixture{"ListsAndTheirNumbers",
                "<ul><li>one</li><li>two<ol start=\"4\"><li>four</li><li>five</li></ol></li></ul>\n",
                "~07  ~0E■ ~07one\n"
                "  ~0E■ ~07two\n"
                "    ~0E4. ~07four\n"
                "    ~0E5. ~07five\n"},
        Fixture{"DefinitionList",
                "<dl>\n<dt>Term</dt>\n<dd>Its meaning, long enough to wrap.</dd>\n</dl>\n",
                "~07  ~0FTerm~07\n"
                "\n"
                "      Its meaning, long enough\n"
                "      to wrap.\n"},
        Fixture{"LinksAndImages",
                "A <a href=\"http://x.y\">link</a>, <a href=\"http://a.b\">http://a.b</a>, <img src=\"p.png\" alt=\"a picture\"> and <img src=\"dir/logo.svg?v=1\"> no more.\n",
                "~07  A link ~08http://x.y~07,\n"
                "  ~08http://a.b~07, ~0D[a picture] ~07and\n"
                "  no more.\n"},
        Fixture{"BadgesAsOneLineOfNames",
                "<p align=\"center\">\n<a href=\"http://ci\"><img src=\"ci.svg\" alt=\"build\"></a>\n<a href=\"http://v\"><img src=\"v.svg\" alt=\"version\"></a>\n</p>\n\n[![ci](ci.svg)](http://ci) [![v](v.svg)](http://v)\n",
                "~07       ~0D[build] [version]~07\n"
                "\n"
                "  ~0D[ci] [v]~07\n"},
        Fixture{"InlineStyles",
                "<b>b</b> <strong>s</strong> <i>i</i> <em>e</em> <code>c</code> <kbd>Ctrl</kbd> x<sup>2</sup> H<sub>2</sub>O <sup>note</sup> <s>gone</s> <del>d</del> <u>u</u>\n",
                "~07  ~0Fb s ~0Bi e ~0Ac Ctrl ~07x^2 H_2O note\n"
                "  ~08gone d ~07u\n"},
        Fixture{"CharacterReferences",
                "<p>&eacute;t&eacute; 10&deg; &frac12; &middot; a&nbsp;b &#x41;&#66; &unknown;</p>\n",
                "~07  été 10° ½ · a b AB &unknown;\n"},
        Fixture{"CommentsScriptsAndStylesGoSilently",
                "Before <!-- a comment\nover lines --> after.\n\n<script>var x = \"<b>\";</script>\n<style>p { color: red }</style>\n\nEnd.\n",
                "~07  Before after.\n"
                "\n"
                "  End.\n"},
        // As GitHub shows them: a placeholder written as a tag is no text.
        Fixture{"UnknownTagsLeftOutTheirTextKept",
                "Text <video src=\"v.mp4\">video text</video> and <blink>more</blink>; logs <job-name> now.\n",
                "~07  Text video text and more;\n  logs now.\n"},
        // devops-exercises' answers: a Markdown list in <b> in <details>.
        Fixture{"AListInsideAnInlineTagKeepsItsBullets",
                "<details>\n<summary>Why?</summary><br><b>\n\n- one\n- two\n\n</b></details>\n",
                "~07  ~0FWhy?~07\n\n  ~0E■ ~0Fone~07\n  ~0E■ ~0Ftwo~07\n"},
        Fixture{"ATableWithoutHeadersIsAGrid",
                "<table><tr><td>a</td><td>b and c</td></tr><tr><td>d</td><td>e</td></tr></table>\n",
                "~07  ~08┌───┬─────────┐~07\n"
                "  ~08│ ~07a ~08│ ~07b and c ~08│~07\n"
                "  ~08│ ~07d ~08│ ~07e       ~08│~07\n"
                "  ~08└───┴─────────┘~07\n"},
        // A row of links, or cells of a word each, only lay out what they hold.
        Fixture{"LayoutTablesAreLines",
                "<table><tr><td><a href=\"http://d\">Docs</a></td><td><a href=\"http://a\">API and more</a></td></tr></table>\n\n"
                "<table><tr><td>alice</td><td>bob</td></tr><tr><td><b>carol</b></td><td></td></tr></table>\n",
                "~07  Docs ~08http://d ~07API and more\n  ~08http://a~07\n\n  alice bob\n\n  ~0Fcarol~07\n"},
        Fixture{"BadgesJoinedByNoBreakSpaces",
                "<p align=\"center\"><a href=\"http://ci\"><img src=\"ci.svg\" alt=\"build status\"></a>&#160;"
                "<a href=\"http://v\"><img alt=\"npm version\" src=\"v.svg\"></a>&nbsp;<img alt=\"licence\" src=\"l.svg\"></p>\n",
                "~07  ~0D[build status] [npm version]~07\n"
                "           ~0D[licence]~07\n"},
        Fixture{"HtmlHeadingsAmongTheMarkdownOnes",
                "Intro.\n\n# One\n\n<h2>Two</h2>\n\n## Three\n\n<h4 id=\"x\">Four</h4>\n",
                "~07  ~0ECONTENTS~07\n"
                "  ~0FF1    ~07One\n"
                "  ~0FF2      ~07Two\n"
                "  ~0FF3      ~07Three\n"
                "\n"
                "  Intro.\n"
                "\n"
                "~#1~0E══╡ One ╞═════════════════════~07\n"
                "\n"
                "~#2~0E──┤ ~0FTwo ~0E├─────────────────────~07\n"
                "\n"
                "~#3~0E──┤ ~0FThree ~0E├───────────────────~07\n"
                "\n"
                "  ~0BFour~07\n"},
        Fixture{"MarkdownInsideHtml",
                "<div align=\"center\">\n\n**Bold** Markdown\n\n</div>\n\n- item\n  <details><summary>More</summary>\n\n  Inside the item.\n  </details>\n",
                "~07         ~0FBold ~07Markdown\n"
                "\n"
                "  ~0E■ ~07item\n"
                "\n"
                "    ~0FMore~07\n"
                "\n"
                "    Inside the item.\n"},
        Fixture{"FootnotesUnderNotes",
                "Intro.\n\n## Part\n\nA claim[^1] and another[^n].\n\n[^n]: The second, with *style*.\n[^1]: The first.\n",
                "~07  ~0ECONTENTS~07\n"
                "  ~0FF1    ~07Part\n"
                "  ~0FF2    ~07Notes\n"
                "\n"
                "  Intro.\n"
                "\n"
                "~#1~0E══╡ Part ╞════════════════════~07\n"
                "\n"
                "  A claim[1] and another[2].\n"
                "\n"
                "~#2~0E══╡ Notes ╞═══════════════════~07\n"
                "\n"
                "  ~0E[1] ~07The first.\n"
                "\n"
                "  ~0E[2] ~07The second, with ~0Bstyle~07.\n"},
        Fixture{"SectionLinksNameTheirKeys",
                "Intro.\n\n<a name=\"start\"></a>\n\n## Setup\n\n<h2 id=\"use-it\">Use</h2>\n\n### Deeper\n\n"
                "See [Setup](#setup), [Use](#use-it),\n[Deeper](#deeper), [here](#start)\nand [gone](#nowhere).\n",
                "~07  ~0ECONTENTS~07\n"
                "  ~0FF1    ~07Setup\n"
                "  ~0FF2    ~07Use\n"
                "  ~0FF3      ~07Deeper\n"
                "\n"
                "  Intro.\n"
                "\n"
                "~#1~0E══╡ Setup ╞═══════════════════~07\n"
                "\n"
                "~#2~0E══╡ Use ╞═════════════════════~07\n"
                "\n"
                "~#3~0E──┤ ~0FDeeper ~0E├──────────────────~07\n"
                "\n"
                "  See Setup ~0F(F1)~07, Use ~0F(F2)~07,\n"
                "  Deeper ~0F(F3)~07, here ~0F(F1) ~07and\n"
                "  gone.\n"}
));


// Every construct in every theme gives a text that check finds nothing in:
// no colour invisible on its ground, no blink, no colour left open.
TEST(Themes, PassCheckWithEveryConstruct) {
    // Holds four heading levels and all five alert kinds, because each can take its own colour
    // from a theme. The blank lines between the alerts keep them separate quotes; joined, the
    // later markers would be plain text of the first. A construct left out of this text is not
    // covered for the themes.
    constexpr std::string_view every_construct =
        "# Title\n\n## Section\n\n### Part\n\n#### Detail\n\n"
        "Text *em* **strong** `code` ~~struck~~ [link](http://x.y) ![image](i.png) <http://a.b>\n\n"
        "- [x] task\n- item\n  1. number\n\n> quote\n\n    code\n\n***\n\n| a | b |\n|---|---|\n| c | d |\n\n"
        "> [!NOTE]\n> a\n\n> [!TIP]\n> b\n\n> [!IMPORTANT]\n> c\n\n> [!WARNING]\n> d\n\n> [!CAUTION]\n> e\n";
    // No exact text is compared, as the colours differ from theme to theme; what must hold for
    // each is that check has nothing to report.
    for (const markdown::Theme& theme : markdown::themes()) {
        // Made anew for each theme, with everything but the theme left at its default, so that no
        // setting carries over from one round to the next.
        markdown::ConversionOptions options;
        // The options hold a pointer, so the theme must live until the conversion is done. The
        // loop variable is a reference, which makes this the address of the listed theme itself
        // and not of a copy.
        options.theme = &theme;
        const auto conversion = converted(every_construct, options);
        // The theme's name is added because the text alone would not say which round failed; the
        // loop then goes on to the remaining themes.
        EXPECT_EQ(check_findings(conversion.whole.text), "") << theme.name;
    }
}

// Headings: the first one framed as the title, the two top levels anchored
// and listed in the contents, the levels below only coloured.
TEST(Headings, TitleContentsAndAnchors) {
    // No title is passed, so "# Tool" becomes the frame and gets no key. The two levels below it
    // then count as the top ones, and "#### Fine print" falls outside them: coloured, but without
    // rule, anchor or line in the contents.
    const markdown::Conversion conversion = converted(
        "# Tool\n\nIntro.\n\n## Start here\n\nText.\n\n### Details of it\n\n#### Fine print\n\n## A heading far too long to fit beside its rule\n",
        40);
    EXPECT_EQ(check_findings(conversion.whole.text), "");
    // Keys follow the order of the headings, not their level: the third-level heading gets F2
    // between two second-level ones and is merely set in by two more columns. The last heading
    // shows the wrapping. "══╡ " and "A heading far too long to fit beside" make 4 + 36 = 40
    // columns, exactly the width, so "its rule" goes to a line set in by four and the closing ╞ is
    // dropped. In the contents the same text starts at column 8, which leaves 32, so it breaks
    // earlier, before "beside".
    EXPECT_EQ(shown(conversion.whole.text),
              "~07  ~0E╔════════════════════════════════════╗~07\n"
              "  ~0E║             ~0FT  O  O  L             ~0E║~07\n"
              "  ~0E╚════════════════════════════════════╝~07\n"
              "\n"
              "  ~0ECONTENTS~07\n"
              "  ~0FF1    ~07Start here\n"
              "  ~0FF2      ~07Details of it\n"
              "  ~0FF3    ~07A heading far too long to fit\n"
              "        beside its rule\n"
              "\n"
              "  Intro.\n"
              "\n"
              "~#1~0E══╡ Start here ╞════════════════════════~07\n"
              "\n"
              "  Text.\n"
              "\n"
              "~#2~0E──┤ ~0FDetails of it ~0E├─────────────────────~07\n"
              "\n"
              "  ~0BFine print~07\n"
              "\n"
              "~#3~0E══╡ A heading far too long to fit beside~07\n"
              "    ~0Eits rule~07\n");
}

// The border case between a heading with its rule and one that wraps. "══╡ " takes 4 columns and
// the text 24, together 28 of 30. A blank and ╞ would use up the last two and leave none for the
// rule, so the heading stands without them, still on one line.
TEST(Headings, TooLongForItsRuleButOneLineStandsAlone) {
    const std::string text = shown(converted("# T\n\n## abcdefghij klmnopqrstuvw\n", 30).whole.text);
    // The line break and anchor in front pin the match to the start of a line, and ~07 with the
    // line break behind it shows that no ╞ or rule follows. The frame and the contents are left
    // out of the comparison, so the whole text is printed if the line is not found.
    EXPECT_NE(text.find("\n~#1~0E══╡ abcdefghij klmnopqrstuvw~07\n"), std::string::npos) << text;
}

// The frame and the contents keep their width: a word longer than they are
// is cut there with a mark, and the heading shows it whole.
TEST(Headings, OnlyTheFrameAndTheContentsCutAWordWithAMark) {
    // The frame leaves 30 - 2 for the margin - 2 for its sides - 2 blanks = 24 columns: 23
    // characters of the title and the mark », with "6789" on the next line. The contents entry
    // starts at column 10 and has 20 columns: "Section-0123456789-" is 19, and the mark fills the
    // last. The heading itself runs to 4 + 29 = 33 columns, past the width, uncut. As a title is
    // given, "# T" stays a section and takes F1.
    EXPECT_EQ(seen(converted("# T\n\n## Section-0123456789-0123456789\n", 30, "Title-0123456789-0123456789").whole.text),
              "  ╔══════════════════════════╗\n"
              "  ║ Title-0123456789-012345» ║\n"
              "  ║           6789           ║\n"
              "  ╚══════════════════════════╝\n"
              "\n"
              "  CONTENTS\n"
              "  F1    T\n"
              "  F2      Section-0123456789-»\n"
              "          0123456789\n"
              "\n"
              "══╡ T ╞═══════════════════════\n"
              "\n"
              "──┤ Section-0123456789-0123456789\n");
}

TEST(Headings, AnEmptyTitleFramesNothing) {
    // Without a frame the contents come first, and the file's single heading is listed and
    // anchored like any section. Its line fills the width: "══╡ Only ╞" takes 10 columns and the
    // rule the other 20.
    EXPECT_EQ(shown(converted("# Only\n\nText.\n", 30, "").whole.text),
              "~07  ~0ECONTENTS~07\n  ~0FF1    ~07Only\n\n~#1~0E══╡ Only ╞════════════════════~07\n\n  Text.\n");
}

// Ten headings can have a key, F1 to F10. The eleventh must still be laid out as a heading, just
// without an anchor or a line in the contents.
TEST(Headings, TheEleventhGetsNoAnchor) {
    std::string text;
    // All eleven are second-level headings, yet they are drawn with the double rule of the top
    // level: the level is ranked among those the file uses, not taken from the number of # signs.
    for (int number = 1; number <= 11; ++number) text += "## Step " + std::to_string(number) + "\n\n";
    const markdown::Conversion conversion = converted(text, 40, "Steps");
    // Eleven headings must not lead to a finding either, such as for an anchor used twice.
    EXPECT_EQ(check_findings(conversion.whole.text), "");
    // Kept once for the searches below, which look for the few places that matter instead of
    // comparing the whole text.
    const std::string shown_text = shown(conversion.whole.text);
    // With a title given, the first heading stays a heading of its own.
    EXPECT_NE(shown_text.find("~0FS  T  E  P  S"), std::string::npos);
    // Four blanks after F1 and three after F10 in the next search put both texts at column 8, so
    // the entries line up although the keys differ in length.
    EXPECT_NE(shown_text.find("  ~0FF1    ~07Step 1\n"), std::string::npos);
    // The blank line and the first anchor directly after "Step 10" prove that the contents stop
    // there; an entry for the eleventh heading would stand between them and break the match.
    EXPECT_NE(shown_text.find("  ~0FF10   ~07Step 10\n\n~#1~0E══╡ Step 1 ╞"), std::string::npos);
    // An anchor is written with a single digit, so the tenth is ~#0 while its key in the contents
    // reads F10.
    EXPECT_NE(shown_text.find("\n~#0~0E══╡ Step 10 ╞"), std::string::npos);
    // The colour code must follow the line break at once. Were an anchor written before this
    // heading, it would stand between the two and the search would fail.
    EXPECT_NE(shown_text.find("\n~0E══╡ Step 11 ╞"), std::string::npos);
}

}  // namespace
