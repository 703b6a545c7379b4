// SPDX-License-Identifier: MIT
// A document's file checked as build and check see it, printed as the author
// reads it: each fixture shows one rule, and the whole report must match.
#include "authoring/diagnostic_printer.h"
#include "authoring/document_check.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using authoring::CheckOptions;
using authoring::Encoding;

// A viewer area of this size leaves 60,639 bytes to the text and its line table.
constexpr std::size_t viewer_size = 3300;

using test_support::bytes_of;

CheckOptions options_of(const std::vector<std::string>& arguments) {
    CheckOptions options;
    for (const std::string& argument : arguments) {
        if (argument == "--transliterate") options.reading.transliterate = true;
        else if (argument == "--encoding=utf-8") options.reading.encoding = Encoding::utf8;
        else if (argument == "--room") options.room_note = true;
        else EXPECT_EQ(options.warnings.take(std::string_view(argument).substr(2)), std::nullopt) << argument;
    }
    return options;
}

// The fixtures quote their long lines whole, on a terminal wider than any of
// them; the printer's own tests cut lines to a terminal's width.
constexpr int wider_than_every_fixture = 2000;

std::string report(const authoring::DocumentCheck& check) {
    std::ostringstream out;
    authoring::DiagnosticPrinter printer(out, "doc.txt", &check.source, false, wider_than_every_fixture);
    for (const authoring::Diagnostic& diagnostic : check.diagnostics) printer.print(diagnostic);
    printer.finish();
    return out.str();
}

struct Case {
    const char* name;
    std::string document;
    std::vector<std::string> arguments;  // --transliterate, --encoding=utf-8, --room, -W...
    std::string report;
    bool errors;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Fixtures : public testing::TestWithParam<Case> {};

TEST_P(Fixtures, ReportEveryFindingInTheFilesOrder) {
    const Case& c = GetParam();
    const auto check = authoring::check_document(bytes_of(c.document), options_of(c.arguments), viewer_size);
    EXPECT_EQ(report(check), c.report);
    EXPECT_EQ(check.has_errors(), c.errors);
}

const std::string long_line = std::string(1101, 'x');
// 80 characters shown first, so that the code after them is read only further right.
const std::string past_the_edge = std::string(85, 'x') + "~1Eyellow";
const std::string closed_too_late = "~1E" + std::string(80, 'y') + "~07";
const std::string cut_at_20 = std::string(19, 'x') + "~1Fab~07" + std::string(30, 'y');

INSTANTIATE_TEST_SUITE_P(
    DocumentCheck, Fixtures,
    testing::Values(
        Case{"clean", "~17Title ~1Ein yellow~17, ~~ a tilde\n~#1one\n~#2two\n", {}, "", false},
        Case{"lost_tilde", "Costs ~7 days, ~A\n", {},
             "doc.txt:1:7: warning: '~7' before ' ' is no colour code: the tilde disappears and the digit shows; "
             "write '~~' to show a tilde [-Wlost-tilde]\n"
             "    1 | Costs ~7 days, ~A\n"
             "      |       ^\n"
             "doc.txt:1:16: warning: '~A' at the end of the line is no colour code: the tilde disappears and the "
             "digit shows; write '~~' to show a tilde [-Wlost-tilde]\n"
             "    1 | Costs ~7 days, ~A\n"
             "      |                ^\n",
             false},
        Case{"lost_tilde_silenced", "Costs ~7 days\n", {"-Wno-lost-tilde"}, "", false},
        Case{"lost_tilde_as_error", "Costs ~7 days\n", {"-Werror"},
             "doc.txt:1:7: error: '~7' before ' ' is no colour code: the tilde disappears and the digit shows; "
             "write '~~' to show a tilde [-Werror=lost-tilde]\n"
             "    1 | Costs ~7 days\n"
             "      |       ^\n",
             true},
        // Only blanks in the same colour as the ground are no fault.
        Case{"invisible_text", "x ~44red~07 and ~11  ~07\n", {},
             "doc.txt:1:3: warning: colour code '~44' draws red on red: the text after it cannot be seen "
             "[-Winvisible-text]\n"
             "    1 | x ~44red~07 and ~11  ~07\n"
             "      |   ^\n",
             false},
        Case{"blink", "x ~8Eblink~07\n", {},
             "doc.txt:1:3: warning: colour code '~8E' sets the blink bit: yellow on black, blinking under DOS; "
             "screens without blinking show it on dark grey [-Wblink]\n"
             "    1 | x ~8Eblink~07\n"
             "      |   ^\n",
             false},
        Case{"anchors", "~#a named\n~#\n~#1one\n~#1two\ntext ~#2\n", {},
             "doc.txt:1:1: warning: anchor '~#a' cannot be reached: only the names 0 to 9 have keys (F1 to F10) "
             "[-Wanchor-name]\n"
             "    1 | ~#a named\n"
             "      | ^\n"
             "doc.txt:2:1: warning: '~#' at the end of the line names no anchor and shows nothing [-Wanchor-name]\n"
             "    2 | ~#\n"
             "      | ^\n"
             "doc.txt:4:1: warning: a second anchor '~#1': F1 goes to the next one after the view, so which of "
             "them it shows depends on where the reader is [-Wduplicate-anchor]\n"
             "    4 | ~#1two\n"
             "      | ^\n"
             "doc.txt:3:1: note: the first anchor '~#1' is here\n"
             "    3 | ~#1one\n"
             "      | ^\n"
             "doc.txt:5:6: warning: anchor '~#2' stands 5 bytes into its line: F2 shows the page from that byte "
             "on, as if scrolled sideways; put it first on its line [-Wanchor-place]\n"
             "    5 | text ~#2\n"
             "      |      ^\n",
             false},
        // "~~#3" holds no anchor, and the key finds the second of "~#~#3".
        Case{"anchor_forms", "~~#3 no anchor\n~#~#3\n", {},
             "doc.txt:2:1: warning: anchor '~#~' cannot be reached: only the names 0 to 9 have keys (F1 to F10) "
             "[-Wanchor-name]\n"
             "    2 | ~#~#3\n"
             "      | ^\n"
             "doc.txt:2:3: warning: anchor '~#3' stands 2 bytes into its line: F3 shows the page from that byte "
             "on, as if scrolled sideways; put it first on its line [-Wanchor-place]\n"
             "    2 | ~#~#3\n"
             "      |   ^\n",
             false},
        Case{"long_line", long_line + "\n", {},
             "doc.txt:1:1101: warning: the sideways view never shows this line from here on: it goes 1020 bytes "
             "in (Col=021) and shows 80 characters from there [-Wlong-line]\n"
             "    1 | " + long_line + "\n"
             "      | " + std::string(1100, ' ') + "^\n",
             false},
        Case{"longest_seen_line", std::string(1100, 'x') + "\n", {}, "", false},
        Case{"open_colour", "x ~1Eopen\nnext\n", {},
             "doc.txt:1:3: warning: the colour set here, yellow on blue, stays in force after the line: the lines "
             "below show in it only when drawn after this one; close it on the line with '~07' [-Wopen-colour]\n"
             "    1 | x ~1Eopen\n"
             "      |   ^\n"
             "doc.txt: note: the document's colour is light grey on black, as the text does not open with a "
             "colour code\n",
             false},
        // The closing code stands after the 80th character shown, where drawing stops.
        Case{"closing_code_never_read", "first\n" + closed_too_late + "\n", {},
             "doc.txt:2:84: warning: colour code '~07' comes after the 80th character shown and is not read: the "
             "lines below stay in yellow on blue [-Wopen-colour]\n"
             "    2 | " + closed_too_late + "\n"
             "      | " + std::string(83, ' ') + "^\n"
             "doc.txt: note: the document's colour is light grey on black, as the text does not open with a "
             "colour code\n",
             false},
        Case{"scroll_colour", past_the_edge + "\nnext\n", {},
             "doc.txt:1:86: warning: colour code '~1E' is read only when the view is scrolled 20 columns right "
             "(Col=021), and the lines below then start in yellow on blue, not in light grey on black as at the "
             "left edge [-Wscroll-colour]\n"
             "    1 | " + past_the_edge + "\n"
             "      | " + std::string(85, ' ') + "^\n",
             false},
        Case{"cut_code_unasked", cut_at_20 + "\n", {}, "", false},
        Case{"cut_code_asked", cut_at_20 + "\n", {"-Wcut-code"},
             "doc.txt:1:20: warning: the code '~1F' is cut when the view is scrolled 20 columns right (Col=021): "
             "the rest of it shows as text [-Wcut-code]\n"
             "    1 | " + cut_at_20 + "\n"
             "      |                    ^\n",
             false},
        // Columns count the characters of the file, not its bytes.
        Case{"utf8_without_a_glyph", "café ╔═╗ — x\n", {},
             "doc.txt:1:10: error: U+2014 EM DASH has no code page 437 glyph (--transliterate: written as '-')\n"
             "    1 | café ╔═╗ — x\n"
             "      |          ^\n",
             true},
        Case{"transliterated", "“a” — “b” ~7x\n", {"--transliterate"},
             "doc.txt:1:1: warning: U+201C LEFT DOUBLE QUOTATION MARK has no code page 437 glyph; written as "
             "'\"' (2 times) [-Wtransliterated]\n"
             "    1 | “a” — “b” ~7x\n"
             "      | ^\n"
             "doc.txt:1:3: warning: U+201D RIGHT DOUBLE QUOTATION MARK has no code page 437 glyph; written as "
             "'\"' (2 times) [-Wtransliterated]\n"
             "    1 | “a” — “b” ~7x\n"
             "      |   ^\n"
             "doc.txt:1:5: warning: U+2014 EM DASH has no code page 437 glyph; written as '-' [-Wtransliterated]\n"
             "    1 | “a” — “b” ~7x\n"
             "      |     ^\n"
             "doc.txt:1:11: warning: '~7' before 'x' is no colour code: the tilde disappears and the digit shows; "
             "write '~~' to show a tilde [-Wlost-tilde]\n"
             "    1 | “a” — “b” ~7x\n"
             "      |           ^\n",
             false},
        // Refused as they are, given way with stand-ins: a space between words.
        Case{"controls", "Set a\b TTL\nform\ffeed\n", {},
             "doc.txt:1:6: error: control byte 0x08 is not allowed\n"
             "    1 | Set a\u2408 TTL\n"
             "      |      ^\n"
             "doc.txt:2:5: error: control byte 0x0C is not allowed\n"
             "    2 | form\u240C" "feed\n"
             "      |     ^\n",
             true},
        Case{"controls_transliterated", "Set a\b TTL\nform\ffeed\n", {"--transliterate"},
             "doc.txt:1:6: warning: U+0008 BACKSPACE is a control character; written as a space between words, "
             "else left out [-Wtransliterated]\n"
             "    1 | Set a\u2408 TTL\n"
             "      |      ^\n"
             "doc.txt:2:5: warning: U+000C FORM FEED is a control character; written as a space between words, "
             "else left out [-Wtransliterated]\n"
             "    2 | form\u240C" "feed\n"
             "      |     ^\n",
             false},
        Case{"byte_order_mark", "\xEF\xBB\xBF" "~07ok\n", {}, "", false},
        // Every error, each with its line, and the text's faults among the encoding's.
        Case{"many_errors", "one\ttab\nbad \xFF byte\nok\na\rb\nend \x01\n", {"--encoding=utf-8"},
             "doc.txt:1:4: error: tab (0x09) is not allowed; the viewer shows no tab stops, use spaces\n"
             "    1 | one␉tab\n"
             "      |    ^\n"
             "doc.txt:2:5: error: byte 0xFF is not valid UTF-8\n"
             "    2 | bad \uFFFD byte\n"
             "      |     ^\n"
             "doc.txt:4:2: error: CR (0x0D) is not followed by LF\n"
             "    4 | a␍b\n"
             "      |  ^\n"
             "doc.txt:5:5: error: control byte 0x01 is not allowed\n"
             "    5 | end ␁\n"
             "      |     ^\n",
             true},
        Case{"room", "x\n", {"--room"},
             "doc.txt: note: the text and its line table take 13 of the 60,639 bytes the 64 KB segment leaves "
             "them; 60,626 bytes (99 %) are free\n",
             false},
        // 570 lines of 100 bytes, each with its CR LF and entry, and the block's 6 header bytes.
        Case{"room_nearly_gone", [] {
                 std::string text;
                 for (int i = 0; i < 570; ++i) text += std::string(100, 'x') + "\n";
                 return text;
             }(),
             {},
             "doc.txt: warning: the text and its line table take 59,288 of the 60,639 bytes the 64 KB segment "
             "leaves them; 1,351 bytes (2 %) are free [-Wsize]\n",
             false}));

}  // namespace
