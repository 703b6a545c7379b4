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
                    bool colour = false) {
    std::ostringstream out;
    DiagnosticPrinter printer(out, "doc.txt", &source, colour);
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

TEST(DiagnosticPrinter, Summary) {
    EXPECT_EQ(authoring::diagnostic_summary(2, 0), "2 warnings, 0 errors");
    EXPECT_EQ(authoring::diagnostic_summary(1, 1), "1 warning, 1 error");
}

}  // namespace
