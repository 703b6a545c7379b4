// SPDX-License-Identifier: MIT
#include "authoring/diagnostic_printer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <vector>

namespace {

using authoring::Diagnostic;
using authoring::DiagnosticPrinter;
using authoring::Severity;

authoring::SourceText source_of(std::string_view file) {
    return authoring::read_document(std::vector<uint8_t>(file.begin(), file.end()), {});
}

std::string printed(const authoring::SourceText& source, const std::vector<Diagnostic>& diagnostics,
                    bool colour = false, int width = authoring::unknown_terminal_width) {
    std::ostringstream out;
    DiagnosticPrinter printer(out, "doc.txt", &source, colour, width);
    for (const Diagnostic& diagnostic : diagnostics) printer.print(diagnostic);
    printer.finish();
    return out.str();
}

TEST(DiagnosticPrinter, QuotesTheLineWithACaretUnderTheColumn) {
    const auto source = source_of("first\nab c\n");
    EXPECT_EQ(printed(source, {{Severity::error, 2, 3, "", "a fault", {}}}),
              "doc.txt:2:3: error: a fault\n"
              "    2 | ab c\n"
              "      |   ^\n");
}

TEST(DiagnosticPrinter, WarningsNameTheirKindAndNotesFollow) {
    const auto source = source_of("~#1 one\n~#1 two\n");
    const Diagnostic warning{Severity::warning, 2, 1, "duplicate-anchor", "anchor 1 again",
                             {{Severity::note, 1, 1, "", "the first is here", {}}}};
    Diagnostic promoted = warning;
    promoted.severity = Severity::error;
    promoted.notes.clear();
    EXPECT_EQ(printed(source, {warning, promoted}),
              "doc.txt:2:1: warning: anchor 1 again [-Wduplicate-anchor]\n"
              "    2 | ~#1 two\n"
              "      | ^\n"
              "doc.txt:1:1: note: the first is here\n"
              "    1 | ~#1 one\n"
              "      | ^\n"
              "doc.txt:2:1: error: anchor 1 again [-Werror=duplicate-anchor]\n"
              "    2 | ~#1 two\n"
              "      | ^\n");
}

TEST(DiagnosticPrinter, TheWholeDocumentHasNoLineToQuote) {
    const auto source = source_of("x\n");
    EXPECT_EQ(printed(source, {{Severity::error, 0, 0, "", "the document is empty", {}}}),
              "doc.txt: error: the document is empty\n");
}

// Control bytes show as their pictures, one column each; wide characters take two.
TEST(DiagnosticPrinter, ControlBytesShowAndTheCaretStaysInItsColumn) {
    const auto source = source_of("日\ta\x1B[0m x\r\n");
    EXPECT_EQ(printed(source, {{Severity::error, 1, 7, "", "here", {}}}),
              "doc.txt:1:7: error: here\n"
              "    1 | 日␉a␛[0m x\n"
              "      |        ^\n");
}

TEST(DiagnosticPrinter, ColourAsGccGivesIt) {
    const auto source = source_of("ab\n");
    EXPECT_EQ(printed(source, {{Severity::warning, 1, 2, "blink", "blinks", {}}}, true),
              "\33[01m\33[Kdoc.txt:1:2:\33[m\33[K \33[01;35m\33[Kwarning:\33[m\33[K blinks "
              "[\33[01;35m\33[K-Wblink\33[m\33[K]\n"
              "    1 | ab\n"
              "      |  \33[01;32m\33[K^\33[m\33[K\n");
}

TEST(DiagnosticPrinter, WideLineNumbersWidenTheMargin) {
    std::string file(12344, '\n');
    file += "x\n";
    const auto source = source_of(file);
    EXPECT_EQ(printed(source, {{Severity::note, 12345, 1, "", "late", {}}}),
              "doc.txt:12345:1: note: late\n"
              " 12345 | x\n"
              "       | ^\n");
}

TEST(DiagnosticPrinter, ShowsFiftyErrorsAndCountsTheRest) {
    const auto source = source_of(std::string(60, '\n'));
    std::vector<Diagnostic> diagnostics;
    for (int line = 1; line <= 53; ++line) diagnostics.push_back({Severity::error, line, 1, "", "bad", {}});
    diagnostics.push_back({Severity::warning, 54, 1, "blink", "late", {}});
    std::ostringstream out;
    DiagnosticPrinter printer(out, "doc.txt", &source, false);
    for (const Diagnostic& diagnostic : diagnostics) printer.print(diagnostic);
    printer.finish();
    const std::string text = out.str();
    EXPECT_NE(text.find("doc.txt:50:1: error: bad\n"), std::string::npos);
    EXPECT_EQ(text.find("doc.txt:51:1:"), std::string::npos);
    EXPECT_EQ(text.find("late"), std::string::npos);
    EXPECT_TRUE(text.ends_with("doc.txt: note: 3 more errors\n")) << text;
    EXPECT_EQ(printer.errors(), 53);
    EXPECT_EQ(printer.warnings(), 1);
}

// Twenty warnings of a kind show, the rest are counted by kind, and a kind
// that comes late still shows; errors are counted apart.
TEST(DiagnosticPrinter, ShowsTwentyWarningsOfEachKindAndCountsTheRest) {
    const auto source = source_of(std::string(40, '\n'));
    std::vector<Diagnostic> diagnostics;
    for (int line = 1; line <= 25; ++line) diagnostics.push_back({Severity::warning, line, 0, "blink", "flood", {}});
    diagnostics.push_back({Severity::warning, 26, 0, "lost-tilde", "another kind", {}});
    for (int line = 27; line <= 28; ++line) diagnostics.push_back({Severity::warning, line, 0, "blink", "flood", {}});
    for (int line = 29; line <= 30; ++line) diagnostics.push_back({Severity::error, line, 0, "blink", "promoted", {}});
    std::ostringstream out;
    DiagnosticPrinter printer(out, "doc.txt", &source, false);
    for (const Diagnostic& diagnostic : diagnostics) printer.print(diagnostic);
    printer.finish();
    const std::string text = out.str();
    EXPECT_NE(text.find("doc.txt:20: warning: flood [-Wblink]\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("doc.txt:21:"), std::string::npos) << text;
    EXPECT_NE(text.find("doc.txt:26: warning: another kind [-Wlost-tilde]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("doc.txt:30: error: promoted [-Werror=blink]\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("doc.txt: note: 7 more [-Wblink] warnings\n")) << text;
    EXPECT_EQ(printer.warnings(), 28);
    EXPECT_EQ(printer.errors(), 2);
}

struct CutCase {
    const char* name;
    std::string line;
    int column;
    int width;  // the terminal's; the quote has 8 columns less
    std::string quoted;  // the quote's two lines, after their margins
};

// A line longer than the terminal shows the part around its caret, an
// ellipsis on each side that was cut, the caret still under its character.
TEST(DiagnosticPrinter, ALongLineIsCutAroundItsCaretToTheTerminalsWidth) {
    const std::string digits = "0123456789";
    std::string long_line;
    for (int i = 0; i < 10; ++i) long_line += digits;  // 100 characters
    const CutCase cases[] = {
        {"fits", "short line", 7, 28, "short line\n      ^"},
        {"fits exactly", long_line.substr(0, 20), 20, 28, long_line.substr(0, 20) + "\n                   ^"},
        {"at the start", long_line, 1, 28, "0123456789012345678\u2026\n^"},
        {"in the middle", long_line, 51, 28, "\u2026012345678901234567\u2026\n           ^"},
        {"at the end", long_line, 100, 28, "\u20261234567890123456789\n                   ^"},
        {"past the end", long_line, 101, 28, "\u2026234567890123456789\n                   ^"},
        {"narrower than any excerpt", long_line, 51, 10, "\u2026012345678901234567\u2026\n           ^"},
        {"wide characters", std::string(30, 'a') + "\u65e5\u672c\u8a9e" + std::string(30, 'b'), 32, 28,
         "\u2026aaaaaaaa\u65e5\u672c\u8a9ebbbb\u2026\n           ^"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = source_of(c.line + "\n");
        const std::string text = printed(source, {{Severity::error, 1, c.column, "", "here", {}}}, false, c.width);
        const std::size_t quote = text.find("    1 | ");
        ASSERT_NE(quote, std::string::npos) << text;
        std::string quoted = text.substr(quote + 8);
        const std::size_t caret_margin = quoted.find("      | ");
        ASSERT_NE(caret_margin, std::string::npos) << text;
        quoted.erase(caret_margin, 8);
        EXPECT_EQ(quoted, c.quoted + "\n");
    }
}

TEST(DiagnosticPrinter, Summary) {
    EXPECT_EQ(authoring::diagnostic_summary(2, 0), "2 warnings, 0 errors");
    EXPECT_EQ(authoring::diagnostic_summary(1, 1), "1 warning, 1 error");
}

}  // namespace
