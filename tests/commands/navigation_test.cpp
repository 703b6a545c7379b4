// SPDX-License-Identifier: MIT
// Moving the view: pages, lines, both ends and sideways, with the redraw each
// move asks for.
#include "tests/support/documents.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

namespace viewer_test {
namespace {

// The rows the last key's command drew on, a bit each.
uint32_t rows_drawn_by_last_key(const Outcome& outcome) { return outcome.rows_drawn.back(); }

constexpr uint32_t status_row_only = 1u << 24;
constexpr uint32_t every_row = (1u << 25) - 1;


const std::string long_document = numbered_lines(310);  // N = 311

TEST(Navigation, PagesAndEndsOfALongDocument) {
    struct Case {
        const char* what;
        Script keys;
        const char* row;
        const char* first_line;  // on row 1
    };
    const Case cases[] = {
        {"End", Script{keys::end}, "0288", "line 288"},
        {"PgDn from 280", go_to(281) << keys::page_down, "0288", "line 288"},
        {"PgDn at the last page", Script{keys::end, keys::page_down}, "0288", "line 288"},
        {"PgDn", Script{keys::page_down}, "0023", "line 23"},
        {"PgUp from 10", go_to(11) << keys::page_up, "0001", "line 1"},
        {"PgUp from 30", go_to(31) << keys::page_up, "0009", "line 9"},
        {"Down", Script{keys::down}, "0002", "line 2"},
        {"Down at the last page", Script{keys::end, keys::down}, "0288", "line 288"},
        {"Up", Script{keys::page_down, keys::up}, "0022", "line 22"},
        {"Home", Script{keys::end, keys::right, keys::home}, "0001", "line 1"},
        {"PgUp past go to line's end", go_to(311) << keys::page_up, "0288", "line 288"},
        {"Down past go to line's end", go_to(300) << keys::down, "0300", "line 300"},
    };
    for (const Case& c : cases) {
        const auto& screen = run_viewer(long_document, c.keys).last();
        EXPECT_EQ(row_digits(screen), c.row) << c.what;
        EXPECT_EQ(trimmed(row_text(screen, 1)), c.first_line) << c.what;
    }
    const auto& end = run_viewer(long_document, Script{keys::end}).last();
    EXPECT_EQ(trimmed(row_text(end, 23)), "line 310") << "the last page shows lines 287 to 309";
}

TEST(Navigation, ShortDocumentsStayAtTheTop) {
    for (const int lines : {5, 22, 23}) {  // N of 24 or less
        for (const Key key : {keys::end, keys::page_down, keys::down}) {
            const Outcome outcome = run_viewer(numbered_lines(lines), Script{key});
            EXPECT_EQ(row_digits(outcome.last()), "0001") << lines << " lines, scan " << int(key.scan);
        }
    }
    EXPECT_EQ(row_digits(run_viewer(numbered_lines(24), Script{keys::end}).last()), "0002");
}

TEST(Navigation, TheRedrawEachMoveAsksFor) {
    // At the top PgUp and Up draw nothing at all, not even the status row.
    EXPECT_EQ(rows_drawn_by_last_key(run_viewer(long_document, Script{keys::page_up})), 0u);
    EXPECT_EQ(rows_drawn_by_last_key(run_viewer(long_document, Script{keys::up})), 0u);
    // Down that cannot move still redraws the status row, and only it.
    EXPECT_EQ(rows_drawn_by_last_key(run_viewer(numbered_lines(5), Script{keys::down})), status_row_only);
    // Left at offset 0 keeps it and still redraws everything.
    const Outcome left = run_viewer(long_document, Script{keys::left});
    EXPECT_EQ(col_digits(left.last()), "001");
    EXPECT_EQ(rows_drawn_by_last_key(left), every_row);
}

TEST(Navigation, OneLineMovesScrollOnceAndDrawTheUncoveredRow) {
    // Line 24 sets 0x1E; scrolling down draws it in the attribute in force.
    std::string document = numbered_lines(23) + "~1Enew row\n" + numbered_lines(10);
    const Outcome down = run_viewer(document, Script{keys::down});
    const auto& screen = down.last();
    EXPECT_EQ(trimmed(row_text(screen, 1)), "line 2");
    EXPECT_EQ(trimmed(row_text(screen, 22)), "line 23");
    EXPECT_EQ(trimmed(row_text(screen, 23)), "new row");
    EXPECT_EQ(attribute_at(screen, 23, 0), 0x1E);
    EXPECT_EQ(attribute_at(screen, 23, 79), 0x07) << "the row was blanked before its code was read";
    // Back up: row 1 is blanked and drawn in 0x1E, the attribute the last drawing left.
    const Outcome up = run_viewer(document, Script{keys::down, keys::up});
    EXPECT_EQ(trimmed(row_text(up.last(), 1)), "line 1");
    EXPECT_EQ(attribute_at(up.last(), 1, 0), 0x1E);
    EXPECT_EQ(attribute_at(up.last(), 1, 79), 0x1E);
    EXPECT_EQ(trimmed(row_text(up.last(), 23)), "line 23");
}

TEST(Navigation, SidewaysInStepsOfTwenty) {
    const std::string wide = std::string(1500, 'w') + "~#7" + std::string(200, 'x') + "\n";
    struct Case {
        Script keys;
        const char* col;  // Col digits: offset + 1, last three digits
    };
    const Case cases[] = {
        {Script{keys::right}, "021"},
        {Script{keys::right, keys::right, keys::left}, "021"},
        {Script{keys::right}.repeated(50), "001"},                    // 1000
        {Script{keys::right}.repeated(51), "021"},                    // 1020
        {Script{keys::right}.repeated(53), "021"},                    // stays at 1020
        {Script{keys::f(7), keys::right}, "021"},                      // from 1500 to 1020
        {Script{keys::f(7)}, "501"},                                   // 1500, set by the anchor
    };
    for (const Case& c : cases) EXPECT_EQ(col_digits(run_viewer(wide, c.keys).last()), c.col);
}

TEST(Navigation, ScrollLeftFromFifteenGivesZero) {
    const std::string document = std::string(15, 's') + "~#3" + "rest\n";
    const auto& screen = run_viewer(document, Script{keys::f(3), keys::left}).last();
    EXPECT_EQ(col_digits(screen), "001");
    EXPECT_EQ(trimmed(row_text(screen, 1)), std::string(15, 's') + "rest");
}

TEST(Navigation, TheUncoveredRowShowsTheSameColumnsAsTheOthers) {
    std::string document;
    for (int line = 1; line <= 40; ++line) document += std::string(20, '.') + "line " + std::to_string(line) + "\n";
    const auto& screen = run_viewer(document, Script{keys::right, keys::down}).last();
    EXPECT_EQ(trimmed(row_text(screen, 22)), "line 23");
    EXPECT_EQ(trimmed(row_text(screen, 23)), "line 24");
}

}  // namespace
}  // namespace viewer_test
