// selfdoc text run as a program: the stored document back out of a program,
// built again into the same program, and anything else refused.
#include "authoring/document_encoding.h"
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;

using test_support::bytes_of;

class TextCommand : public test_support::SelfdocTest {};

TEST_F(TextCommand, TheStoredTextBuildsTheSameProgramAgain) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> programs;
    for (const char* name : {"ORVELLO.EXE", "KESTANE.EXE"})
        programs.emplace_back(name, host::read_whole_file(fs::path(SAMPLE_PROGRAMS) / name));
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const std::vector<uint8_t> text = image::prepare_text(bytes_of(viewer_test::random_document(seed)));
        programs.emplace_back("random " + std::to_string(seed), image::make_exe(viewer_area::bytes(), text));
    }
    for (const auto& [name, program] : programs) {
        SCOPED_TRACE(name);
        test_support::TemporaryFolder inputs;
        inputs.put("IN.EXE", program);
        const ProcessOutcome stored = selfdoc({"text", (inputs.path() / "IN.EXE").string()});
        ASSERT_EQ(stored.status, 0) << stored.err;
        inputs.put("back.txt", bytes_of(stored.out));
        ASSERT_EQ(selfdoc({"build", (inputs.path() / "back.txt").string(), "-o", path("AGAIN.EXE")}).status, 0);
        EXPECT_EQ(host::read_whole_file(path("AGAIN.EXE")), program);

        // UTF-8 holds each byte as its glyph; read as UTF-8 it is the stored text again.
        const ProcessOutcome utf8 =
            selfdoc({"text", (inputs.path() / "IN.EXE").string(), "--encoding", "utf-8", "-o", path("utf8.txt")});
        ASSERT_EQ(utf8.status, 0) << utf8.err;
        const authoring::SourceText read = authoring::read_document(host::read_whole_file(path("utf8.txt")), {});
        EXPECT_TRUE(read.diagnostics.empty());
        EXPECT_EQ(read.text, bytes_of(stored.out));
    }
}

TEST_F(TextCommand, KeepsTheLineEndsAndShowsGlyphsInUtf8) {
    test_support::TemporaryFolder inputs;
    inputs.put("doc.txt", bytes_of("~1F\xC9\xCD\xBB Title~07\n\x80\xE1\xFF~~\n"));
    ASSERT_EQ(selfdoc({"build", (inputs.path() / "doc.txt").string(), "-o", path("DOC.EXE")}).status, 0);
    const ProcessOutcome stored = selfdoc({"text", path("DOC.EXE"), "--encoding", "cp437"});
    EXPECT_EQ(stored.out, "~1F\xC9\xCD\xBB Title~07\r\n\x80\xE1\xFF~~\r\n");
    const ProcessOutcome utf8 = selfdoc({"text", path("DOC.EXE"), "--encoding", "UTF-8"});
    EXPECT_EQ(utf8.out, "~1F╔═╗ Title~07\r\nÇß\u00A0~~\r\n");
    EXPECT_EQ(selfdoc({"text", path("DOC.EXE"), "-o", "-"}).out, stored.out);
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
    EXPECT_NE(bad_encoding.err.find("--encoding takes cp437 or utf-8, not 'auto'"), std::string::npos);
}

}  // namespace
