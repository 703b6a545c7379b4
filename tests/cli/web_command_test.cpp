// SPDX-License-Identifier: MIT
// selfdoc web run as a program, in a fresh folder for each test. What the
// page does in a browser is tests/browser's.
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

using test_support::read_file;
using test_support::write_file;

class WebCommand : public test_support::SelfdocTest {};

TEST_F(WebCommand, MakesOnePageThatNeedsNothingElse) {
    write_file(path("doc.txt"), "~1FTitle\n</script><script>alert(1)</script>\n");
    const ProcessOutcome run = selfdoc({"web", "doc.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string page = read_file(path("doc.html"));
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
    // Nothing is loaded from elsewhere, and the document cannot end a script.
    for (const std::string_view outside : {"http:", "https:", " src=", " href=", "<link", "@import", "alert(1)"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    EXPECT_EQ(folder.files().size(), 2u) << "a temporary file was left";
}

TEST_F(WebCommand, GivesTheSamePageForADocumentAndItsProgram) {
    write_file(path("doc.txt"), "~1FTitle~07\n~#1Section\nText with ~~ and ~x.\n");
    ASSERT_EQ(selfdoc({"build", "doc.txt", "-o", "DOC.EXE"}).status, 0);
    ASSERT_EQ(selfdoc({"web", "doc.txt", "-o", "from-text.html", "--title", "DOC"}).status, 0);
    ASSERT_EQ(selfdoc({"web", "DOC.EXE", "-o", "from-program.html", "--title", "DOC"}).status, 0);
    EXPECT_EQ(read_file(path("from-text.html")), read_file(path("from-program.html")));
}

TEST_F(WebCommand, EscapesTheTitle) {
    write_file(path("doc.txt"), "Text\n");
    ASSERT_EQ(selfdoc({"web", "doc.txt", "--title", "<b>\"Notes\" & more"}).status, 0);
    EXPECT_NE(read_file(path("doc.html")).find("<title>&lt;b&gt;&quot;Notes&quot; &amp; more</title>"), std::string::npos);
}

struct Refusal {
    std::string name;
    std::string input;                // written to the input file
    std::vector<std::string> options;  // after "web IN -o OUT.html"
    std::string input_name;
    std::string message;               // part of stderr
};

class WebCommandRefuses : public WebCommand, public testing::WithParamInterface<Refusal> {};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

TEST_P(WebCommandRefuses, AndLeavesTheOutputAsItWas) {
    const Refusal& refusal = GetParam();
    write_file(path(refusal.input_name), refusal.input);
    write_file(path("OUT.html"), "old page");
    write_file(path("not-a-font"), "PSF? no");
    std::vector<std::string> arguments{"web", refusal.input_name, "-o", "OUT.html"};
    arguments.insert(arguments.end(), refusal.options.begin(), refusal.options.end());
    const ProcessOutcome run = selfdoc(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
    EXPECT_EQ(read_file(path("OUT.html")), "old page");
    EXPECT_EQ(folder.files().size(), 3u) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WebCommandRefuses,
    testing::Values(Refusal{"a_document_with_a_tab", "one\ttwo\n", {}, "doc.txt", "doc.txt:1:4: error:"},
                    Refusal{"no_program", "MZ and nothing else", {}, "DOC.EXE", "DOC.EXE: error: not a selfdoc program:"},
                    Refusal{"no_font", "Text\n", {"--font", "not-a-font"}, "doc.txt", "not-a-font: error:"},
                    Refusal{"a_missing_font", "Text\n", {"--font", "missing.psf"}, "doc.txt", "missing.psf: error:"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(WebCommand, WillNotWriteOverItsInput) {
    write_file(path("doc.txt"), "Text\n");
    const ProcessOutcome run = selfdoc({"web", "doc.txt", "-o", "doc.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("doc.txt: error: cannot write: it is the input file"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(path("doc.txt")), "Text\n");
}

TEST_F(WebCommand, HelpNamesItsOptions) {
    const ProcessOutcome run = selfdoc({"web", "--help"});
    EXPECT_EQ(run.status, 0);
    for (const std::string_view option : {"--output", "--font", "--title", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
