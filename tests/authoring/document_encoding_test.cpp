// SPDX-License-Identifier: MIT
#include "authoring/document_encoding.h"

#include "tests/support/files.h"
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

using test_support::bytes_of;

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
    const auto source = read_document(bytes_of(c.file), c.options);
    EXPECT_EQ(source.encoding, c.read_as);
    EXPECT_EQ(source.text, bytes_of(c.text));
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
    const auto from_cp437 = read_document(bytes_of(cp437_file), {});
    const auto from_utf8 = read_document(bytes_of(utf8_file), {});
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
    const auto source = read_document(bytes_of(c.file), {Encoding::automatic, c.transliterate});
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
        Fault{"look_alike", "a ✓", false, 1, 3,
              "U+2713 CHECK MARK has no code page 437 glyph (--transliterate: written as '√')"},
        Fault{"emoji_sequence", "a 👍🏽", false, 1, 3,
              "U+1F44D THUMBS UP SIGN + U+1F3FD EMOJI MODIFIER FITZPATRICK TYPE-4 has no code page 437 glyph "
              "(--transliterate: written as '[thumbs up sign]')"},
        Fault{"euro", "a €", false, 1, 3,
              "U+20AC EURO SIGN has no code page 437 glyph (--transliterate: written as 'EUR')"},
        Fault{"letter_the_code_page_lacks", "ő", false, 1, 1,
              "U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE has no code page 437 glyph (--transliterate: written "
              "as 'o')"},
        Fault{"control_glyph", "é ☺", false, 1, 3,
              "U+263A WHITE SMILING FACE is the glyph of control byte 0x01, which a document cannot hold "
              "(--transliterate: written as ':)')"},
        Fault{"invisible_mark", "é\u200Bx", false, 1, 2,
              "U+200B ZERO WIDTH SPACE has no code page 437 glyph (--transliterate: left out)"}));

TEST(DocumentEncoding, BadUtf8IsAnErrorForEachByteWhenUtf8IsAskedFor) {
    const auto source = read_document(bytes_of("caf\xE9\nx\x80y"), {Encoding::utf8, false});
    ASSERT_EQ(source.diagnostics.size(), 2u);
    EXPECT_EQ(source.diagnostics[0].message, "byte 0xE9 is not valid UTF-8");
    EXPECT_EQ(source.diagnostics[0].line, 1);
    EXPECT_EQ(source.diagnostics[0].column, 4);
    EXPECT_EQ(source.diagnostics[1].line, 2);
    EXPECT_EQ(source.diagnostics[1].column, 2);
    EXPECT_EQ(source.line(2), U"x\uFFFDy");
}

struct Mixture {
    const char* name;
    std::string_view file;
    ReadingOptions options;
    std::string_view warning;  // "line:column message", then the note's; empty for none
    std::string_view note;
};

void PrintTo(const Mixture& c, std::ostream* out) { *out << c.name; }

class Mixtures : public testing::TestWithParam<Mixture> {};

// UTF-8 letters beside a byte that is no UTF-8: the file is read as code page
// 437 as it is, and a warning names the first of each. Line drawing in code
// page 437 is UTF-8 by chance, and says nothing.
TEST_P(Mixtures, WarnOfUtf8LettersBesideOtherBytes) {
    const Mixture& c = GetParam();
    const auto source = read_document(bytes_of(c.file), c.options);
    EXPECT_EQ(source.encoding, Encoding::cp437);
    EXPECT_EQ(source.text, bytes_of(c.file));
    if (c.warning.empty()) {
        EXPECT_TRUE(source.diagnostics.empty()) << source.diagnostics.front().message;
        return;
    }
    ASSERT_EQ(source.diagnostics.size(), 1u);
    const auto& warning = source.diagnostics.front();
    EXPECT_EQ(warning.severity, Severity::warning);
    EXPECT_EQ(warning.kind, "encoding");
    EXPECT_EQ(std::to_string(warning.line) + ":" + std::to_string(warning.column) + " " + warning.message, c.warning);
    ASSERT_EQ(warning.notes.size(), 1u);
    const auto& note = warning.notes.front();
    EXPECT_EQ(std::to_string(note.line) + ":" + std::to_string(note.column) + " " + note.message, c.note);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentEncoding, Mixtures,
    testing::Values(
        Mixture{"letter_and_latin1", "caf\xC3\xA9 and \xE9\n", automatic,
                "1:4 'é' is UTF-8 (C3 A9), but the file holds bytes that are not, so it is read as code page 437 "
                "and this shows as '├⌐'",
                "1:11 byte 0xE9 is not UTF-8; --encoding utf-8 reads the file as UTF-8 and reports each such byte, "
                "--encoding cp437 says code page 437 is meant"},
        Mixture{"stray_byte_first", "\x82 ok\n\xE2\x95\x94 caf\xC3\xA9\n", automatic,
                "2:1 '╔' is UTF-8 (E2 95 94), but the file holds bytes that are not, so it is read as code page "
                "437 and this shows as 'Γòö'",
                "1:1 byte 0x82 is not UTF-8; --encoding utf-8 reads the file as UTF-8 and reports each such byte, "
                "--encoding cp437 says code page 437 is meant"},
        Mixture{"box_drawing", "\xDA\xC4\xC4\xB4 t\x82te \xC4\xB4\n", automatic, "", ""},
        Mixture{"frame", "\xC9\xCD\xCD\xBB\n\xC8\xCD\xCD\xBC\n", automatic, "", ""},
        Mixture{"cp437_forced", "caf\xC3\xA9 and \xE9\n", cp437, "", ""}));

TEST(DocumentEncoding, TransliterationWarnsOncePerCharacter) {
    const auto source = read_document(bytes_of("a—b—c\n“quoted” … ő\nмир\n"), {Encoding::automatic, true});
    EXPECT_EQ(source.text, bytes_of("a-b-c\n\"quoted\" ... o\nmir\n"));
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
                        // A word's letters are written together, each said at its own place.
                        "3:1 U+043C CYRILLIC SMALL LETTER EM has no code page 437 glyph; written as 'm'",
                        "3:2 U+0438 CYRILLIC SMALL LETTER I has no code page 437 glyph; written as 'i'",
                        "3:3 U+0440 CYRILLIC SMALL LETTER ER has no code page 437 glyph; written as 'r'",
                    }));
}

struct StandIn {
    const char* name;
    std::string_view file;  // UTF-8
    std::string_view text;  // code page 437
    int warnings;           // one for each different grapheme stood in for
};

void PrintTo(const StandIn& c, std::ostream* out) { *out << c.name; }

class StandIns : public testing::TestWithParam<StandIn> {};

TEST_P(StandIns, GiveEachGraphemeAReadableOne) {
    const StandIn& c = GetParam();
    const auto source = read_document(bytes_of(c.file), {Encoding::utf8, true});
    EXPECT_EQ(std::string(source.text.begin(), source.text.end()), c.text);
    int warnings = 0;
    for (const auto& diagnostic : source.diagnostics) {
        EXPECT_EQ(diagnostic.kind, "transliterated") << diagnostic.message;
        ++warnings;
    }
    EXPECT_EQ(warnings, c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentEncoding, StandIns,
    testing::Values(
        // Other scripts, a run at a time: the syllables of Hangul and kana read with their neighbours.
        StandIn{"cyrillic", "Привет, мир", "Privet, mir", 7},
        StandIn{"hangul", "한국어", "hangug-eo", 3},
        StandIn{"kana", "がっこう", "gakkou", 4},
        StandIn{"greek_word_with_letters_the_code_page_has", "άλφα", "alpha", 2},
        StandIn{"greek_letter_alone", "π = 3", "\xE3 = 3", 0},
        StandIn{"latin_letters_the_code_page_has_stay", "zażółć", "zaz\xA2lc", 3},
        StandIn{"cjk_punctuation", "「テスト」。", "\"tesuto\".", 6},
        // Scripts written without spaces, a word at a time, set apart from
        // the Latin words, digits and full-width punctuation beside them.
        StandIn{"han_words", "可以使用bat查看文件，bat会", "keyi shiyong bat chakan wenjian, bat hui", 10},
        StandIn{"han_with_digits_and_brackets", "第3章：使用（bat）和「Git」", "di 3 zhang: shiyong (bat) he \"Git\"", 10},
        StandIn{"kana_between_latin_words", "RichはPythonのライブラリです", "Rich ha Python no raiburari desu", 8},
        StandIn{"katakana_middle_dot", "コンピュータ・テスト", "konpyuta tesuto", 10},
        // ICU reads kanji as Mandarin: it has no Japanese readings.
        StandIn{"kanji", "東京に", "dongjing ni", 3},
        StandIn{"hangul_particle_on_a_latin_word", "bat을 사용", "bat eul sayong", 3},
        StandIn{"latin_letters_without_a_glyph_stay_in_their_word", "Erdős", "Erdos", 1},
        StandIn{"mark_on_a_letter_without_one", "x\u0304", "x", 1},
        // Emoji whole: joiners, selectors, skin tones, flags and keycaps one stand-in each.
        StandIn{"emoji_sequence", "👨‍💻", "[man personal computer]", 1},
        StandIn{"skin_tone", "👍🏽 👍", "[thumbs up sign] [thumbs up sign]", 2},
        StandIn{"flag", "🇫🇷", "[flag: France]", 1},
        StandIn{"flag_of_a_region", "🏴󠁧󠁢󠁳󠁣󠁴󠁿", "[flag: GB-SCT]", 1},
        StandIn{"keycap", "1️⃣", "[1]", 1},
        StandIn{"look_alike", "✔️ ✅ ✓", "\xFB \xFB \xFB", 3},
        StandIn{"named_symbol", "⚠ 🚀", "[warning sign] [rocket]", 2},
        StandIn{"glyph_of_a_control_byte", "☺ §", ":) [section sign]", 2},
        StandIn{"never_markup", "～1F", "[fullwidth tilde]1F", 1},
        // Control characters give way; a line the file has stays a line of the text.
        StandIn{"form_feed_alone_on_its_line", "a\n\f\nb", "a\n\nb", 1},
        StandIn{"form_feed_between_words", "a\fb\f\n", "a b\n", 1},
        StandIn{"other_controls_alike", "a\x1B[1mb\u0085", "a [1mb", 2},
        StandIn{"end_of_file_mark_for_the_builder", "a\n\x1A", "a\n\x1A", 0}));

// A long run is written in pieces, each cut between words where a script
// has them, else anywhere: it reads as the same words.
TEST(DocumentEncoding, LongRunsReadAsTheirWords) {
    const auto repeated = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    const struct {
        std::string file, text;
    } runs[] = {
        {repeated("漢", 1000), repeated("han ", 999) + "han"},
        {repeated("可以会", 333), repeated("keyi hui ", 332) + "keyi hui"},
        {repeated("カ", 1000), repeated("ka", 1000)},
        {repeated("мир", 400), repeated("mir", 400)},
    };
    for (const auto& run : runs) {
        const auto source = read_document(bytes_of(run.file), {Encoding::utf8, true});
        EXPECT_EQ(std::string(source.text.begin(), source.text.end()), run.text) << run.file.substr(0, 6);
    }
}

struct Wide {
    const char* name;
    std::string_view file;
    std::string_view named;  // in the error; empty: read as a document
    std::string_view converted_from;  // as iconv names it
};

void PrintTo(const Wide& c, std::ostream* out) { *out << c.name; }

class WideFiles : public testing::TestWithParam<Wide> {};

TEST_P(WideFiles, AreNamedInEveryEncoding) {
    const Wide& c = GetParam();
    for (const ReadingOptions options : {automatic, cp437, utf8}) {
        const auto source = read_document(bytes_of(c.file), options);
        if (c.named.empty()) {
            EXPECT_FALSE(source.refused);
            continue;
        }
        EXPECT_TRUE(source.refused);
        EXPECT_TRUE(source.text.empty());
        ASSERT_EQ(source.diagnostics.size(), 1u);
        EXPECT_EQ(source.diagnostics.front().line, 0);
        EXPECT_EQ(source.diagnostics.front().message,
                  "the file is " + std::string(c.named) + ", which selfdoc does not read: convert it to UTF-8 first " +
                      "(iconv -f " + std::string(c.converted_from) + " -t UTF-8 FILE > NEW)");
    }
}

using namespace std::string_view_literals;
INSTANTIATE_TEST_SUITE_P(
    DocumentEncoding, WideFiles,
    testing::Values(
        Wide{"utf16le_marked", "\xFF\xFEH\0i\0\n\0"sv, "UTF-16, little-endian", "UTF-16LE"},
        Wide{"utf16be_marked", "\xFE\xFF\0H\0i\0\n"sv, "UTF-16, big-endian", "UTF-16BE"},
        Wide{"utf16le", "T\0i\0t\0l\0e\0 \0\x14\x20 \0o\0k\0\r\0\n\0"sv, "UTF-16, little-endian", "UTF-16LE"},
        Wide{"utf16be", "\0T\0i\0t\0l\0e\0 \0o\0n\0e\0\n"sv, "UTF-16, big-endian", "UTF-16BE"},
        Wide{"utf32le_marked", "\xFF\xFE\0\0H\0\0\0"sv, "UTF-32, little-endian", "UTF-32LE"},
        Wide{"one_nul_in_a_document", "a line with one \0 in it\n"sv, "", ""}));

// A place in the text is reported where the author's editor shows it.
TEST(DocumentEncoding, ByteColumnsBecomeCharacterColumns) {
    const auto source = read_document(bytes_of("\xEF\xBB\xBF…é~7 x\r\nab"), {Encoding::automatic, true});
    ASSERT_EQ(source.text, bytes_of("...\x82~7 x\r\nab"));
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
    const auto source = read_document(bytes_of("\xC9\xCD\x82\x7F\tx\r\n"), {Encoding::cp437, false});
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
