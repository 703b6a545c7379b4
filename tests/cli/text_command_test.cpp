// SPDX-License-Identifier: MIT
// selfdoc text run as a program: the stored document back out of a program,
// built again into the same program with build's default options, and
// anything else refused.
#include "authoring/document_encoding.h"
#include "document/document_block.h"
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/stored_document.h"
#include "image/viewer_area.h"
#include "tests/random/random_document.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;

using test_support::bytes_of;

class TextCommand : public test_support::SelfdocTest {};

// Code page 437 text that is valid UTF-8 by chance: each byte beyond ASCII
// paired with the next into a two-byte sequence ("\xC3\xBF" is "├┐" and also
// "ÿ", "\xC9\xBB" is "╔╗" and also a letter with no glyph), the length kept.
std::string valid_utf8_by_chance(std::string document) {
    constexpr uint8_t first_lead = 0xC2, leads = 30, first_continuation = 0x80, continuations = 64;
    for (std::size_t at = 0; at < document.size(); ++at) {
        const auto byte = static_cast<uint8_t>(document[at]);
        if (byte < 0x80) continue;
        if (at + 1 < document.size() && static_cast<uint8_t>(document[at + 1]) >= 0x80) {
            const auto next = static_cast<uint8_t>(document[at + 1]);
            document[at] = static_cast<char>(first_lead + byte % leads);
            document[at + 1] = static_cast<char>(first_continuation + next % continuations);
            ++at;
        } else {
            document[at] = 'x';
        }
    }
    return document;
}

TEST_F(TextCommand, TheStoredTextBuildsTheSameProgramAgain) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> programs;
    for (const char* name : {"ORVELLO.EXE", "KESTANE.EXE"})
        programs.emplace_back(name, host::read_whole_file(fs::path(SAMPLE_PROGRAMS) / name));
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const std::string document = viewer_test::random_document(seed);
        const std::string by_chance = seed % 2 ? valid_utf8_by_chance(document) : document;
        programs.emplace_back("random " + std::to_string(seed),
                              image::make_exe(viewer_area::bytes(), image::prepare_text(bytes_of(by_chance))));
    }
    programs.emplace_back("frame", image::make_exe(viewer_area::bytes(), bytes_of("\xC9\xBB\r\n\xC8\xBC\r\n")));
    programs.emplace_back("tee and corner", image::make_exe(viewer_area::bytes(), bytes_of("\xC3\xBF\r\n")));
    for (const auto& [name, program] : programs) {
        SCOPED_TRACE(name);
        test_support::TemporaryFolder inputs;
        inputs.put("IN.EXE", program);
        const ProcessOutcome utf8 = selfdoc({"text", (inputs.path() / "IN.EXE").string(), "-o", path("back.txt")});
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        const ProcessOutcome built = selfdoc({"build", path("back.txt"), "-o", path("AGAIN.EXE")});
        ASSERT_EQ(built.status, 0) << built.err;
        EXPECT_EQ(host::read_whole_file(path("AGAIN.EXE")), program);

        // The bytes as stored build the program when build is told they are code page 437.
        const ProcessOutcome stored =
            selfdoc({"text", (inputs.path() / "IN.EXE").string(), "--encoding", "cp437", "-o", path("cp437.txt")});
        ASSERT_EQ(stored.status, 0) << stored.err;
        EXPECT_EQ(host::read_whole_file(path("cp437.txt")), image::stored_document_text(program));
        ASSERT_EQ(selfdoc({"build", "--encoding", "cp437", path("cp437.txt"), "-o", path("STORED.EXE")}).status, 0);
        EXPECT_EQ(host::read_whole_file(path("STORED.EXE")), program);
    }
}

// The round trip as a property of every document the random cases make, and
// of the same documents turned valid UTF-8 by chance: the text command's UTF-8
// read as build reads a file gives the very text the program stores.
TEST(TextRoundTrip, EveryRandomDocumentComesBackAsItsProgram) {
    const std::size_t room = image::document_room(viewer_area::bytes().size(), {}).room - block_layout::text_offset;
    int built = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        random_case::Dice dice(seed);
        const std::string document = random_case::random_document(dice, room);
        for (const std::string& variant : {document, valid_utf8_by_chance(document)}) {
            const image::PreparedText prepared = image::prepare_document(bytes_of(variant));
            if (!prepared.faults.empty() || image::size_fault(viewer_area::bytes().size(), prepared.text)) continue;
            const std::vector<uint8_t> program = image::make_exe(viewer_area::bytes(), prepared.text);
            const std::string utf8 = text::cp437_text_in_utf8(image::stored_document_text(program));
            // Read and prepared as build does; the lint, which only warns, is left out.
            const authoring::SourceText read = authoring::read_document(bytes_of(utf8), {});
            ASSERT_TRUE(read.diagnostics.empty()) << "seed " << seed << ": " << read.diagnostics.front().message;
            const image::PreparedText again = image::prepare_document(read.text);
            ASSERT_TRUE(again.faults.empty()) << "seed " << seed << ": " << again.faults.front().message;
            ASSERT_EQ(image::make_exe(viewer_area::bytes(), again.text), program) << "seed " << seed;
            ++built;
        }
    }
    EXPECT_GT(built, 150) << "most random documents build";
}

TEST_F(TextCommand, KeepsTheLineEndsAndShowsGlyphsInUtf8) {
    test_support::TemporaryFolder inputs;
    inputs.put("doc.txt", bytes_of("~1F\xC9\xCD\xBB Title~07\n\x80\xE1\xFF~~\n"));
    ASSERT_EQ(selfdoc({"build", (inputs.path() / "doc.txt").string(), "-o", path("DOC.EXE")}).status, 0);
    const ProcessOutcome stored = selfdoc({"text", path("DOC.EXE"), "--encoding", "cp437"});
    EXPECT_EQ(stored.out, "~1F\xC9\xCD\xBB Title~07\r\n\x80\xE1\xFF~~\r\n");
    const ProcessOutcome utf8 = selfdoc({"text", path("DOC.EXE"), "--encoding", "UTF-8"});
    EXPECT_EQ(utf8.out, "~1F╔═╗ Title~07\r\nÇß\u00A0~~\r\n");
    EXPECT_EQ(selfdoc({"text", path("DOC.EXE"), "-o", "-"}).out, utf8.out);
}

struct Foreign {
    const char* name;
    std::vector<uint8_t> file;
    const char* message;
};

TEST_F(TextCommand, AnythingButAProgramIsRefusedAndTheOutputLeftAsItWas) {
    const std::vector<uint8_t> program = image::make_exe(viewer_area::bytes(), bytes_of("One\r\nTwo\r\n"));
    const Foreign cases[] = {
        {"a text", bytes_of("One\nTwo\n"), "not a DOS program"},
        {"a cut program", std::vector<uint8_t>(program.begin(), program.end() - 3), "error: "},
        {"nothing", {}, "not a DOS program"},
    };
    folder.put("OUT.TXT", bytes_of("kept"));
    for (const Foreign& c : cases) {
        SCOPED_TRACE(c.name);
        folder.put("IN.EXE", c.file);
        const ProcessOutcome run = selfdoc({"text", path("IN.EXE"), "-o", path("OUT.TXT")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(std::string("IN.EXE: error: ") ), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(host::read_whole_file(path("OUT.TXT")), bytes_of("kept"));
    }
    const ProcessOutcome missing = selfdoc({"text", path("NONE.EXE")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("NONE.EXE: error: cannot read"), std::string::npos) << missing.err;
    const ProcessOutcome endless = selfdoc({"text", "/dev/zero"});
    EXPECT_EQ(endless.status, 1);
    EXPECT_NE(endless.err.find("/dev/zero: error: larger than 262144 bytes"), std::string::npos) << endless.err;

    folder.put("IN.EXE", program);
    const ProcessOutcome onto_itself = selfdoc({"text", path("IN.EXE"), "-o", path("IN.EXE")});
    EXPECT_EQ(onto_itself.status, 1);
    EXPECT_EQ(host::read_whole_file(path("IN.EXE")), program);
    const ProcessOutcome bad_encoding = selfdoc({"text", path("IN.EXE"), "--encoding", "auto"});
    EXPECT_EQ(bad_encoding.status, 2);
    EXPECT_NE(bad_encoding.err.find("--encoding takes utf-8 or cp437, not 'auto'"), std::string::npos);
}

}  // namespace
