// SPDX-License-Identifier: MIT
// Go to line (key N): the prompt, the number grammar and the test against N.
#include "tests/support/documents.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

namespace viewer_test {
namespace {

const std::string hundred_lines = numbered_lines(100);  // N = 101

TEST(GoToLine, ThePromptFillsTheStatusRowAndTheFieldOpensAtColumn19) {
    const auto& screen = run_viewer(hundred_lines, Script{keys::typed('n')}).last();
    EXPECT_EQ(row_text(screen, 24), "Enter line number:" + std::string(62, ' '));
    for (int column = 0; column <= 18; ++column) EXPECT_EQ(attribute_at(screen, 24, column), 0x0F) << column;
    for (int column = 19; column <= 22; ++column) EXPECT_EQ(attribute_at(screen, 24, column), 0x70) << column;
    EXPECT_EQ(attribute_at(screen, 24, 23), 0x0F);
    EXPECT_EQ(screen.cursor, (pc::Cursor{24, 19}));
}

struct Answer {
    const char* typed;
    const char* row;  // the Row digits afterwards; the view starts at line 23
};

class NumberGrammar : public testing::TestWithParam<Answer> {};

TEST_P(NumberGrammar, ReadsTheAnswer) {
    const Answer& answer = GetParam();
    const Script script = Script{keys::page_down, keys::typed('n')} << answer.typed << keys::enter;
    EXPECT_EQ(row_digits(run_viewer(hundred_lines, script).last()), answer.row) << '"' << answer.typed << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NumberGrammar,
    testing::Values(Answer{"57", "0057"}, Answer{"0", "0001"}, Answer{"1", "0001"}, Answer{"0057", "0057"},
                    Answer{" 7", "0007"}, Answer{"   7", "0007"}, Answer{"7 x", "0007"}, Answer{"7x", "0023"},
                    Answer{"-5", "0023"}, Answer{"+5", "0023"}, Answer{"1.5", "0023"}, Answer{" ", "0023"},
                    Answer{"   ", "0023"}, Answer{"    ", "0023"}, Answer{"", "0023"}, Answer{"101", "0101"},
                    Answer{"100", "0100"}, Answer{"102", "0023"}, Answer{"9999", "0023"},
                    Answer{" 12 ", "0012"}),
    [](const testing::TestParamInfo<Answer>& info) { return "answer_" + std::to_string(info.index); });

void PrintTo(const Answer& answer, std::ostream* out) { *out << '"' << answer.typed << "\" gives Row " << answer.row; }

TEST(GoToLine, NAndNMinusOneShowTheEndOfTheText) {
    const auto& at_n = run_viewer(hundred_lines, Script{keys::typed('n')} << "101" << keys::enter).last();
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(row_text(at_n, row), std::string(80, ' ')) << row;
    const auto& before = run_viewer(hundred_lines, Script{keys::typed('n')} << "100" << keys::enter).last();
    EXPECT_EQ(row_text(before, 1).substr(0, 8), "line 100");
    EXPECT_EQ(row_text(before, 2), std::string(80, ' '));
}

TEST(GoToLine, KeepsTheColumnOffsetAndTheLastAnswer) {
    std::string wide;
    for (int line = 1; line <= 60; ++line) wide += std::string(20, '-') + "line " + std::to_string(line) + "\n";
    const auto& screen =
        run_viewer(wide, Script{keys::right, keys::typed('n')} << "40" << keys::enter << keys::typed('n')).last();
    EXPECT_EQ(row_text(screen, 24).substr(19, 4), "40  ") << "the field opens on the last answer";
    const auto& after = run_viewer(wide, Script{keys::right, keys::typed('n')} << "40" << keys::enter).last();
    EXPECT_EQ(row_text(after, 1).substr(0, 7), "line 40");
    EXPECT_EQ(row_text(after, 24).substr(76, 3), "021");
}

TEST(GoToLine, EscLeavesTheViewAndEmptiesTheField) {
    const Script script = Script{keys::typed('n')} << "42" << keys::esc << keys::typed('n');
    const Outcome outcome = run_viewer(hundred_lines, script);
    EXPECT_EQ(row_digits(outcome.screens[outcome.screens.size() - 2]), "0001");
    EXPECT_EQ(row_text(outcome.last(), 24).substr(19, 4), "    ");
}

}  // namespace
}  // namespace viewer_test
