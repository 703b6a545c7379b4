// SPDX-License-Identifier: MIT
// The tilde markup as the page shows it: each form's shown characters, the
// columns it takes, the attribute it sets, and colours carrying over.
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <sstream>

namespace viewer_test {
namespace {

struct MarkupCase {
    const char* line;         // line 0 of a document whose line 1 is "z"
    const char* shown;        // row 1 without its trailing blanks
    const char* attributes;   // the attribute of each shown cell, one hex digit pair per cell run (see below)
    uint8_t carried;          // the attribute line 1 is drawn in
};

// attributes: "7:3 1F:5" means 3 cells in 0x07, then 5 cells in 0x1F.
std::vector<uint8_t> expand(const std::string& runs) {
    std::vector<uint8_t> cells;
    std::istringstream in(runs);
    std::string run;
    while (in >> run) {
        const auto colon = run.find(':');
        const auto attribute = static_cast<uint8_t>(std::stoi(run.substr(0, colon), nullptr, 16));
        cells.insert(cells.end(), std::stoul(run.substr(colon + 1)), attribute);
    }
    return cells;
}

class MarkupForms : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupForms, ShowTheirCharactersInTheirColours) {
    const MarkupCase& form = GetParam();
    const Outcome outcome = run_viewer(std::string(form.line) + "\nz\n", {});
    const auto& screen = outcome.last();
    EXPECT_EQ(trimmed(row_text(screen, 1)), form.shown);
    const auto attributes = expand(form.attributes);
    ASSERT_EQ(attributes.size(), std::string(form.shown).size()) << "the case's attributes miss cells";
    for (std::size_t column = 0; column < attributes.size(); ++column) {
        EXPECT_EQ(attribute_at(screen, 1, static_cast<int>(column)), attributes[column]) << "column " << column;
    }
    EXPECT_EQ(row_text(screen, 2)[0], 'z');
    EXPECT_EQ(attribute_at(screen, 2, 0), form.carried);
}

INSTANTIATE_TEST_SUITE_P(
    TildeRule, MarkupForms,
    testing::Values(
        MarkupCase{"~1FTitle~07, a ~~ and an anchor~#2.", "Title, a ~ and an anchor.", "1F:5 7:20", 0x07},
        MarkupCase{"~~", "~", "7:1", 0x07},
        MarkupCase{"~1Fa~~07b", "a~07b", "1F:5", 0x1F},       // a doubled tilde shows, the digits are text
        MarkupCase{"~1Fa~~~07b", "a~b", "1F:2 7:1", 0x07},   // one tilde shown, then a code
        MarkupCase{"~#5x", "x", "7:1", 0x07},                // an anchor takes no column
        MarkupCase{"ab~#", "ab", "7:2", 0x07},               // "~#" before the CR hides nothing more
        MarkupCase{"~#~#3x", "#3x", "7:3", 0x07},            // the first anchor's name is the second tilde
        MarkupCase{"~G0", "~G0", "7:3", 0x07},
        MarkupCase{"~ x", "~ x", "7:3", 0x07},
        MarkupCase{"~A x", "A x", "7:3", 0x07},              // a lone hex digit loses its tilde
        MarkupCase{"ab~7", "ab7", "7:3", 0x07},
        MarkupCase{"ab~", "ab~", "7:3", 0x07},
        MarkupCase{"~1fx", "x", "1F:1", 0x1F},
        MarkupCase{"~1Fx", "x", "1F:1", 0x1F},
        MarkupCase{"~abx~8Fy", "xy", "AB:1 8F:1", 0x8F},      // lower-case digits; the blink bit
        MarkupCase{"~0gz", "0gz", "7:3", 0x07},
        MarkupCase{"~\xC9\xC9", "~\xC9\xC9", "7:3", 0x07},    // bytes from 0x80 up are no digits
        MarkupCase{"~4E", "", "", 0x4E}),                     // a code alone colours the lines after it
    [](const testing::TestParamInfo<MarkupCase>& info) { return "form_" + std::to_string(info.index); });

void PrintTo(const MarkupCase& form, std::ostream* out) { *out << '"' << form.line << '"'; }

TEST(LeadingColourCode, ColoursTheWholeWindowBeforeTheFirstLine) {
    const Outcome outcome = run_viewer("~1FHello\nworld\n", {});
    const auto& screen = outcome.last();
    EXPECT_EQ(trimmed(row_text(screen, 1)), "Hello");
    for (const auto& [row, column] : {std::pair{1, 0}, {1, 79}, {2, 0}, {20, 40}, {23, 79}}) {
        EXPECT_EQ(attribute_at(screen, row, column), 0x1F) << row << "," << column;
    }
}

TEST(LeadingColourCode, OnlyATildeAndTwoDigitsAtTheStartCount) {
    for (const char* text : {"~#1Hello\n", "~~Hello\n", "~1Hello\n", " ~1FHello\n"}) {
        const Outcome outcome = run_viewer(text, {});
        EXPECT_EQ(attribute_at(outcome.last(), 20, 40), 0x07) << text;
    }
}

TEST(Colours, CarryOverFromTheLastDrawingIntoARedraw) {
    // The page ends in 0x4E; Left at offset 0 redraws the same page, which
    // now starts, and is blanked, in 0x4E.
    const Outcome outcome = run_viewer("plain\n~4Ered\n", Script{keys::left});
    const auto& first = outcome.screens.front();
    EXPECT_EQ(attribute_at(first, 1, 0), 0x07);
    EXPECT_EQ(attribute_at(first, 2, 0), 0x4E);
    EXPECT_EQ(attribute_at(first, 3, 0), 0x07) << "the window was blanked before the code was read";
    const auto& redrawn = outcome.last();
    EXPECT_EQ(trimmed(row_text(redrawn, 1)), "plain");
    EXPECT_EQ(attribute_at(redrawn, 1, 0), 0x4E);
    EXPECT_EQ(attribute_at(redrawn, 10, 10), 0x4E);
}

TEST(Colours, HomeGoesBackToTheLeadingColourOnly) {
    const Outcome with_code = run_viewer("~1Fa\nb~4Ec\n", Script{keys::home});
    EXPECT_EQ(attribute_at(with_code.last(), 1, 0), 0x1F);
    EXPECT_EQ(attribute_at(with_code.last(), 2, 1), 0x4E);

    const Outcome without = run_viewer("a\nb~4Ec\n", Script{keys::home});
    EXPECT_EQ(attribute_at(without.last(), 1, 0), 0x4E) << "Home keeps the attribute the last drawing left";
}

}  // namespace
}  // namespace viewer_test
