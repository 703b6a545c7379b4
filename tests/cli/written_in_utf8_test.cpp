// SPDX-License-Identifier: MIT
// A document written in UTF-8 builds the same program as its code page 437
// bytes, and the real .EXE shows its glyphs on the emulated PC.
#include "tests/support/files.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::bytes_of;

// Builds the document with these options and gives the program.
std::vector<uint8_t> built(std::string_view document, std::vector<std::string> options = {}) {
    test_support::TemporaryFolder folder;
    folder.put("doc.txt", bytes_of(document));
    options.insert(options.begin(), "build");
    options.push_back((folder.path() / "doc.txt").string());
    options.push_back("-o");
    options.push_back((folder.path() / "DOC.EXE").string());
    const test_support::ProcessOutcome run = test_support::run_selfdoc(options, folder.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto files = folder.files();
    const auto program = files.find("DOC.EXE");
    return program == files.end() ? std::vector<uint8_t>{} : program->second;
}

// Both tables' corners, shades, Greek and mathematics, a letter with its accent
// written as a mark of its own, and the house glyph of 0x7F.
constexpr std::string_view utf8_text = "~17Caf\u00E9 \u2554\u2550\u2557 \u2591\u2592\u2593 \u03B1\u00DF\u03C0 "
                                       "\u2264\u221A\u00B2 e\u0301 \u2302~17\r\n";
constexpr std::string_view cp437_text = "~17Caf\x82 \xC9\xCD\xBB \xB0\xB1\xB2 \xE0\xE1\xE3 \xF3\xFB\xFD \x82 \x7F~17\r\n";

TEST(WrittenInUtf8, BuildsTheProgramOfItsCodePage437Bytes) {
    const std::vector<uint8_t> program = built(cp437_text);
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(built(utf8_text), program);
    EXPECT_EQ(built("\xEF\xBB\xBF" + std::string(utf8_text)), program) << "a byte-order mark is dropped";
    EXPECT_EQ(built(utf8_text, {"--encoding=utf-8"}), program);
    EXPECT_EQ(built(cp437_text, {"--encoding", "cp437"}), program);
}

TEST(WrittenInUtf8, StandInsBuildThePlainText) {
    test_support::TemporaryFolder folder;
    folder.put("doc.txt", bytes_of("\u201CQuoted\u201D \u2014 \u2018so\u2019\u2026 \u2014 end\n"));
    const test_support::ProcessOutcome run =
        test_support::run_selfdoc({"build", "--transliterate", (folder.path() / "doc.txt").string(), "-o",
                                   (folder.path() / "DOC.EXE").string()},
                                  folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '^'), 6) << "one warning a character:\n" << run.err;
    EXPECT_NE(run.err.find("U+2014 EM DASH has no code page 437 glyph; written as '-' (2 times)"), std::string::npos);
    EXPECT_EQ(folder.files().at("DOC.EXE"), built("\"Quoted\" - 'so'... - end\n"));
}

TEST(WrittenInUtf8, TheProgramShowsTheGlyphsOnTheEmulatedPc) {
    const viewer_test::Outcome outcome = viewer_test::run_program(built(utf8_text), {});
    const std::string shown = viewer_test::trimmed(viewer_test::row_text(outcome.last(), 1));
    EXPECT_EQ(shown, "Caf\x82 \xC9\xCD\xBB \xB0\xB1\xB2 \xE0\xE1\xE3 \xF3\xFB\xFD \x82 \x7F");
    EXPECT_EQ(viewer_test::attribute_at(outcome.last(), 1, 0), 0x17);
}

}  // namespace
