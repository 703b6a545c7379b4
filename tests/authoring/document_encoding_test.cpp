#include "authoring/document_encoding.h"

#include "text/cp437.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using authoring::Encoding;
using authoring::read_document;
using authoring::ReadingOptions;
using authoring::Severity;

std::vector<uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

struct Reading {
    const char* name;
    std::string_view file;
    ReadingOptions options;
    Encoding read_as;
    std::string_view text;  // code page 437
};

void PrintTo(const Reading& c, std::ostream* out) { *out << c.name; }

class Readings : public testing::TestWithParam<Reading> {};

TEST_P(Readings, GiveTheCodePage437Text) {
    const Reading& c = GetParam();
    const auto source = read_document(bytes(c.file), c.options);
    EXPECT_EQ(source.encoding, c.read_as);
    EXPECT_EQ(source.text, bytes(c.text));
    EXPECT_TRUE(source.diagnostics.empty()) << source.diagnostics.front().message;
}

constexpr ReadingOptions automatic{};
constexpr ReadingOptions cp437{Encoding::cp437, false};
constexpr ReadingOptions utf8{Encoding::utf8, false};

INSTANTIATE_TEST_SUITE_P(
    DocumentEncoding, Readings,
    testing::Values(
        Reading{"ascii_is_cp437", "plain ~1F text\n", automatic, Encoding::cp437, "plain ~1F text\n"},
        Reading{"cp437_bytes", "caf\x82 \xC9\xCD\xBB\n", automatic, Encoding::cp437, "caf\x82 \xC9\xCD\xBB\n"},
        Reading{"utf8_letters_and_lines", "café ╔═╗\r\n", automatic, Encoding::utf8, "caf\x82 \xC9\xCD\xBB\r\n"},
        Reading{"house_and_blank", "⌂\u00A0", automatic, Encoding::utf8, "\x7F\xFF"},
        Reading{"byte_order_mark_dropped", "\xEF\xBB\xBF" "abc\n", automatic, Encoding::utf8, "abc\n"},
        Reading{"byte_order_mark_with_utf8", "\xEF\xBB\xBF" "abc\n", utf8, Encoding::utf8, "abc\n"},
        Reading{"byte_order_mark_kept_as_cp437", "\xEF\xBB\xBF" "abc", cp437, Encoding::cp437, "\xEF\xBB\xBF" "abc"},
        Reading{"utf8_asked_for", "caf\xC3\xA9", cp437, Encoding::cp437, "caf\xC3\xA9"},
        Reading{"ascii_as_utf8", "abc", utf8, Encoding::utf8, "abc"},
        Reading{"same_glyph", "β μ Ω", automatic, Encoding::utf8, "\xE1 \xE6 \xEA"},
        Reading{"accent_as_a_mark", "cafe\u0301 A\u030A", automatic, Encoding::utf8, "caf\x82 \x8F"},
        // Controls stay as they are, for the builder's own check to report.
        Reading{"ascii_controls_pass", "é\tx\x01", automatic, Encoding::utf8, "\x82\tx\x01"}));

// Every glyph from 0x20 to 0xFF written in UTF-8 gives the same bytes as the
// code page 437 file.
TEST(DocumentEncoding, EveryPrintableGlyphReadsBackToItsByte) {
    std::string cp437_file, utf8_file;
    for (int byte = 0x20; byte < 0x100; ++byte) {
        cp437_file.push_back(static_cast<char>(byte));
        text::append_utf8(utf8_file, text::cp437_glyph(static_cast<uint8_t>(byte)));
    }
    const auto from_cp437 = read_document(bytes(cp437_file), {});
    const auto from_utf8 = read_document(bytes(utf8_file), {});
    EXPECT_EQ(from_utf8.encoding, Encoding::utf8);
    EXPECT_EQ(from_utf8.text, from_cp437.text);
    EXPECT_TRUE(from_utf8.diagnostics.empty());
}

struct Fault {
    const char* name;
    std::string_view file;
    bool transliterate;
    int line;
    int column;
    std::string_view message;
};

void PrintTo(const Fault& c, std::ostream* out) { *out << c.name; }

class Faults : public testing::TestWithParam<Fault> {};

TEST_P(Faults, AreErrorsAtTheCharactersPlace) {
    const Fault& c = GetParam();
    const auto source = read_document(bytes(c.file), {Encoding::automatic, c.transliterate});
    ASSERT_EQ(source.diagnostics.size(), 1u);
    const auto& found = source.diagnostics.front();
    EXPECT_EQ(found.severity, Severity::error);
    EXPECT_EQ(found.line, c.line);
    EXPECT_EQ(found.column, c.column);
    EXPECT_EQ(found.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentEncoding, Faults,
    testing::Values(
        Fault{"no_glyph", "ok\ncafé — x\n", false, 2, 6,
              "U+2014 EM DASH has no code page 437 glyph (--transliterate: written as '-')"},
        Fault{"no_glyph_nor_stand_in", "a ✓", true, 1, 3, "U+2713 CHECK MARK has no code page 437 glyph"},
        Fault{"euro", "a €", false, 1, 3,
              "U+20AC EURO SIGN has no code page 437 glyph (--transliterate: written as 'EUR')"},
        Fault{"letter_the_code_page_lacks", "ő", false, 1, 1,
              "U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE has no code page 437 glyph (--transliterate: written "
              "as 'o')"},
        Fault{"control_glyph", "é ☺", false, 1, 3,
              "U+263A WHITE SMILING FACE is the glyph of control byte 0x01, which a document cannot hold"},
        Fault{"invisible_mark", "é\u200Bx", false, 1, 2,
              "U+200B ZERO WIDTH SPACE has no code page 437 glyph (--transliterate: left out)"}));

TEST(DocumentEncoding, BadUtf8IsAnErrorForEachByteWhenUtf8IsAskedFor) {
    const auto source = read_document(bytes("caf\xE9\nx\x80y"), {Encoding::utf8, false});
    ASSERT_EQ(source.diagnostics.size(), 2u);
    EXPECT_EQ(source.diagnostics[0].message, "byte 0xE9 is not valid UTF-8");
    EXPECT_EQ(source.diagnostics[0].line, 1);
    EXPECT_EQ(source.diagnostics[0].column, 4);
    EXPECT_EQ(source.diagnostics[1].line, 2);
    EXPECT_EQ(source.diagnostics[1].column, 2);
    EXPECT_EQ(source.line(2), U"x\uFFFDy");
}

// More UTF-8 sequences than bytes that break it: most likely a UTF-8 file with
// a stray byte, whose characters would show as odd glyphs.
TEST(DocumentEncoding, AStrayByteInUtf8IsReadAsCp437WithAWarning) {
    const auto source = read_document(bytes("\xE2\x95\x94 ok\ncaf\xC3\xA9 \x82\n"), {});
    EXPECT_EQ(source.encoding, Encoding::cp437);
    EXPECT_EQ(source.text, bytes("\xE2\x95\x94 ok\ncaf\xC3\xA9 \x82\n"));
    ASSERT_EQ(source.diagnostics.size(), 1u);
    EXPECT_EQ(source.diagnostics[0].severity, Severity::warning);
    EXPECT_EQ(source.diagnostics[0].kind, "encoding");
    EXPECT_EQ(source.diagnostics[0].line, 2);
    EXPECT_EQ(source.diagnostics[0].column, 7);
}

// Code page 437 text forms a UTF-8 sequence now and then ("═╗" is CD BB).
TEST(DocumentEncoding, ChanceSequencesInCp437SayNothing) {
    const auto source = read_document(bytes("\xC9\xCD\xCD\xBB\n\xC8\xCD\xCD\xBC\n"), {});
    EXPECT_EQ(source.encoding, Encoding::cp437);
    EXPECT_TRUE(source.diagnostics.empty());
}

TEST(DocumentEncoding, TransliterationWarnsOncePerCharacter) {
    const auto source = read_document(bytes("a—b—c\n“quoted” … ő\n"), {Encoding::automatic, true});
    EXPECT_EQ(source.text, bytes("a-b-c\n\"quoted\" ... o\n"));
    std::vector<std::string> said;
    for (const auto& diagnostic : source.diagnostics) {
        EXPECT_EQ(diagnostic.severity, Severity::warning);
        EXPECT_EQ(diagnostic.kind, "transliterated");
        said.push_back(std::to_string(diagnostic.line) + ":" + std::to_string(diagnostic.column) + " " +
                       diagnostic.message);
    }
    EXPECT_EQ(said, (std::vector<std::string>{
                        "1:2 U+2014 EM DASH has no code page 437 glyph; written as '-' (2 times)",
                        "2:1 U+201C LEFT DOUBLE QUOTATION MARK has no code page 437 glyph; written as '\"'",
                        "2:8 U+201D RIGHT DOUBLE QUOTATION MARK has no code page 437 glyph; written as '\"'",
                        "2:10 U+2026 HORIZONTAL ELLIPSIS has no code page 437 glyph; written as '...'",
                        "2:12 U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE has no code page 437 glyph; written "
                        "as 'o'",
                    }));
}

// A place in the text is reported where the author's editor shows it.
TEST(DocumentEncoding, ByteColumnsBecomeCharacterColumns) {
    const auto source = read_document(bytes("\xEF\xBB\xBF…é~7 x\r\nab"), {Encoding::automatic, true});
    ASSERT_EQ(source.text, bytes("...\x82~7 x\r\nab"));
    EXPECT_EQ(source.column(1, 1), 1);  // the points of "…"
    EXPECT_EQ(source.column(1, 3), 1);
    EXPECT_EQ(source.column(1, 4), 2);  // é
    EXPECT_EQ(source.column(1, 5), 3);  // the tilde
    EXPECT_EQ(source.column(1, 8), 6);  // x
    EXPECT_EQ(source.column(1, 9), 7);  // CR
    EXPECT_EQ(source.column(2, 2), 2);
    EXPECT_EQ(source.column(2, 3), 3);  // past the last line's end
    EXPECT_EQ(source.line_count(), 2);
    EXPECT_EQ(source.line(1), U"…é~7 x");
    EXPECT_EQ(source.line(2), U"ab");
}

TEST(DocumentEncoding, Cp437LinesAreQuotedInTheirGlyphs) {
    const auto source = read_document(bytes("\xC9\xCD\x82\x7F\tx\r\n"), {Encoding::cp437, false});
    EXPECT_EQ(source.line(1), U"╔═é⌂\tx");
    EXPECT_EQ(source.column(1, 6), 6);
}

TEST(DocumentEncoding, EncodingNames) {
    EXPECT_EQ(authoring::encoding_named("cp437"), Encoding::cp437);
    EXPECT_EQ(authoring::encoding_named("utf-8"), Encoding::utf8);
    EXPECT_EQ(authoring::encoding_named("utf8"), Encoding::utf8);
    EXPECT_EQ(authoring::encoding_named("auto"), Encoding::automatic);
    EXPECT_EQ(authoring::encoding_named("latin1"), std::nullopt);
}

}  // namespace
