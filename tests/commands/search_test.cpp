// SPDX-License-Identifier: MIT
// Anchor jumps (F1 to F10), Find (F) and Continue (C).
#include "tests/support/documents.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

namespace viewer_test {
namespace {

std::string view_of(const Outcome& outcome) { return row_digits(outcome.last()) + "," + col_digits(outcome.last()); }

const Key find = keys::typed('f');
const Key again = keys::typed('c');
Script find_text(const std::string& text) { return Script{find} << text << keys::enter; }

// Filler lines between the interesting ones.
std::string filler(int count) { return numbered_lines(count); }

TEST(Anchors, AreFoundThroughTheWrapAndVisitedInOrder) {
    const std::string document = "~#4top anchor\n" + filler(30) + "~#5first\n" + filler(5) +
                                 "~#5second\n" + filler(5) + "~#5third\n" + filler(30);
    // Line 0's anchor from further down, through the wrap pass.
    EXPECT_EQ(view_of(run_viewer(document, go_to(20) << keys::f(4))), "0001,001");
    // The same key again and again: 32, 38, 44, then back to 32.
    const Outcome outcome = run_viewer(document, Script{keys::f(5), keys::f(5), keys::f(5), keys::f(5)});
    const char* expected[] = {"0001", "0032", "0038", "0044", "0032"};
    for (std::size_t i = 0; i < outcome.screens.size(); ++i) {
        EXPECT_EQ(row_digits(outcome.screens[i]), expected[i]) << "press " << i;
    }
    // The only anchor of its name, with the view at it: the view stays.
    EXPECT_EQ(view_of(run_viewer(document, Script{keys::f(4), keys::f(4)})), "0001,001");
    // A name no anchor has.
    EXPECT_EQ(view_of(run_viewer(document, go_to(7) << keys::f(9))), "0007,001");
}

TEST(Anchors, TheirFormsAsTheJumpReadsThem) {
    struct Case {
        const char* line;  // line 2 of the document
        Key key;
        const char* view;  // after the key, from the top
    };
    const Case cases[] = {
        {"x ~~#3 y", keys::f(3), "0001,001"},     // a doubled tilde: no anchor
        {"x ~#~#3 y", keys::f(3), "0003,005"},    // the anchor at the second tilde
        {"x ~#", keys::f(3), "0001,001"},         // "~#" before the CR names nothing
        {"x ~#3", keys::f(3), "0003,003"},
        {"~#0ten", keys::f(10), "0003,001"},
        {"~#1one ~#1 again", keys::f(1), "0003,001"},
        {"abc~1F~#2", keys::f(2), "0003,007"},
    };
    for (const Case& c : cases) {
        const std::string document = std::string("first\nsecond\n") + c.line + "\nlast\n";
        EXPECT_EQ(view_of(run_viewer(document, Script{c.key})), c.view) << c.line;
    }
    // A second press finds the next anchor further along the same line.
    const std::string two = "first\n~#1one ~#1 again\nlast\n";
    EXPECT_EQ(view_of(run_viewer(two, Script{keys::f(1), keys::f(1)})), "0002,008");
}

TEST(Anchors, AfterAnEmptyTopLineTheNextLineComesUpAtOffsetZero) {
    const std::string document = "\n~#6here\n" + filler(30);
    EXPECT_EQ(view_of(run_viewer(document, Script{keys::f(6)})), "0002,001");
}

// An anchor 40,000 bytes into its line puts column_offset past 32,767: the
// other lines, shorter, stay blank, and the next jump's first scan of another
// top line covers nothing, rather than reading from a place that wrapped round.
TEST(Anchors, FarIntoALongLineTheOffsetStaysACount) {
    const std::string document = std::string(40000, 'a') + "~#1far\nshort\n~#2near\nlast\n";
    const Outcome outcome = run_viewer(document, Script{keys::f(1)} << go_to(2) << Script{keys::f(1)});
    const pc::ScreenSnapshot at_anchor = outcome.screens[1];
    EXPECT_EQ(trimmed(row_text(at_anchor, 1)), "far");
    for (int row = 2; row <= 4; ++row) EXPECT_EQ(trimmed(row_text(at_anchor, row)), "") << row;
    EXPECT_EQ(view_of(outcome), "0001,001") << "line 0's anchor again, through the wrap";
    EXPECT_EQ(trimmed(row_text(outcome.last(), 1)), "far");
    EXPECT_EQ(view_of(run_viewer(document, Script{keys::f(1), keys::f(2)})), "0003,001");
}

TEST(Find, ThePromptShowsTheLastStringInCapitals) {
    const std::string document = "alpha\nbeta abc\n";
    const auto& prompt = run_viewer(document, find_text("abc") << find).last();
    EXPECT_EQ(row_text(prompt, 24).substr(0, 15), "Enter string:  ");
    EXPECT_EQ(row_text(prompt, 24).substr(15, 63), "ABC" + std::string(60, ' '));
    for (int column = 15; column <= 77; ++column) EXPECT_EQ(attribute_at(prompt, 24, column), 0x70) << column;
    EXPECT_EQ(attribute_at(prompt, 24, 78), 0x0F);
    EXPECT_EQ(prompt.cursor, (pc::Cursor{24, 15}));
}

TEST(Find, FoldsTheCaseOfAToZOnly) {
    const std::string document = filler(3) + "the TITLE\n" + filler(3) + "a title\n" + filler(3) + "tItLe\n" +
                                 filler(3) + "Ti~1Ftle\n" + filler(3) + "~1F\n" + filler(30);
    const Outcome outcome = run_viewer(document, find_text("Title") << again << again << again);
    const char* expected[] = {"0004", "0008", "0012", "0004"};  // the coded word is never found
    // Ten keys: the screen before key 7, the first C, shows the Find's hit.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row_digits(outcome.screens[i + 7]), expected[i]) << i;
    // Markup is text to the search: the coded word holds "~1F" too.
    EXPECT_EQ(row_digits(run_viewer(document, find_text("~1f")).last()), "0016");
}

TEST(Find, TheTopLineAndTheWrap) {
    const std::string document = "Unique first\n" + filler(40) + "second hit\n" + filler(5);
    // The top line holds the string only at its first byte: found again through the wrap.
    EXPECT_EQ(view_of(run_viewer(document, find_text("unique"))), "0001,001");
    // After its first byte: found at once, the view stays; Continue moves past it.
    const std::string twice = "a hit\n" + filler(40) + "another hit\n";
    EXPECT_EQ(view_of(run_viewer(twice, find_text("hit"))), "0001,001");
    EXPECT_EQ(view_of(run_viewer(twice, find_text("hit") << again)), "0042,001");
    // Continue from the last line wraps to the top.
    EXPECT_EQ(view_of(run_viewer(twice, find_text("hit") << again << again)), "0001,001");
    // A hit in the last line brings it to the top of an otherwise empty page.
    const auto& last = run_viewer(twice, find_text("another")).last();
    EXPECT_EQ(row_digits(last), "0042");
    EXPECT_EQ(row_text(last, 2), std::string(80, ' '));
}

TEST(Find, AHitSetsTheOffsetToZero) {
    std::string wide;
    for (int line = 1; line <= 30; ++line) wide += std::string(30, '.') + "row " + std::to_string(line) + "\n";
    EXPECT_EQ(view_of(run_viewer(wide, Script{keys::right} << find_text("row 20"))), "0020,001");
}

TEST(Find, AKeyOfTheUpperHalfOfCodePage437IsRefusedAndTheRestSought) {
    // "cafe" with an é (0x82) typed among its letters, as a French keyboard gives it: the field
    // refuses the é, so "cafe" is sought and the café of line 6 is passed over.
    const std::string document = filler(5) + "un caf\x82 cr\x8Fme\n" + filler(5) + "CAFE\n" + filler(30);
    const Script cafe = Script{find} << "caf" << Key{0x00, 0x82} << "e" << keys::enter;
    EXPECT_EQ(view_of(run_viewer(document, cafe)), "0012,001");
}

TEST(Find, SixtyTwoCharactersAreTakenSixtyThreeRefused) {
    const std::string s62(62, 'q');
    const std::string document = filler(10) + s62 + "q\n" + filler(30);
    EXPECT_EQ(row_digits(run_viewer(document, find_text(s62)).last()), "0011");
    const Outcome refused = run_viewer(document, find_text(s62 + "q") << find);
    EXPECT_EQ(row_digits(refused.screens[refused.screens.size() - 2]), "0001");
    EXPECT_EQ(row_text(refused.last(), 24).substr(15, 63), std::string(63, 'q')) << "kept, not upper-cased";
}

TEST(Find, ContinueBeforeAnyFindOrAfterEscFindsNothing) {
    const std::string document = "x\n" + filler(40);
    EXPECT_EQ(view_of(run_viewer(document, go_to(5) << again)), "0005,001");
    EXPECT_EQ(view_of(run_viewer(document, find_text("line 30") << go_to(5) << find << "z" << keys::esc << again)),
              "0005,001");
}

TEST(Find, AnEmptyEntrySearchesNothing) {
    const std::string document = "start\n" + filler(10) + "needle\n" + filler(10) + "needle\n" + filler(30);
    EXPECT_EQ(view_of(run_viewer(document, find_text("needle"))), "0012,001");
    // Home empties the field and Enter then searches nothing; the emptied field
    // leaves Continue nothing to find either.
    EXPECT_EQ(view_of(run_viewer(document, find_text("needle") << find << keys::home << keys::enter)), "0012,001");
    EXPECT_EQ(view_of(run_viewer(document, find_text("needle") << find << keys::home << keys::enter << again)),
              "0012,001");
}

}  // namespace
}  // namespace viewer_test
