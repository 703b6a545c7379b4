// SPDX-License-Identifier: MIT
// A document that view, shot and web build on the fly is read, checked and
// laid out as build does it with the same options, and they say of it what
// build says. (dosbox's runs are in tests/dosbox.)
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using test_support::ProcessOutcome;

// An em dash has no code page 437 glyph: without a stand-in it is an error.
constexpr std::string_view markdown_document = "# Tea\n\nHot \xE2\x80\x94 and strong.\n\n## Cups\n\nTwo, or three.\n";
constexpr std::string_view text_document = "~1FTea~07 hot \xE2\x80\x94 and strong.\n";

// --title names web's page as well; a document that is not Markdown has no layout to take it.
struct Input {
    std::string name;
    std::string_view text;
    std::vector<std::string> options;  // how build and the others read it, --transliterate among them
    bool laid_out;                     // whether the options change the layout
    std::vector<std::string> refusing;  // the options without stand-ins
};

const Input inputs[] = {
    {"tea.md", markdown_document, {"--transliterate", "--theme", "light", "--width", "40", "--title", "Tea"}, true,
     {"--no-transliterate"}},
    {"tea.txt", text_document, {"--transliterate", "--encoding", "utf-8", "--title", "Tea"}, false, {}},
};

std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

class BuiltOnTheFly : public test_support::SelfdocTest {
protected:
    void put(const Input& input) const { SelfdocTest::put(input.name, input.text); }
};

TEST_F(BuiltOnTheFly, ACharacterWithoutAGlyphIsRefusedAsBuildRefusesIt) {
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        put(input);
        const ProcessOutcome built = selfdoc(with({"build", input.name, "-o", "TEA.EXE"}, input.refusing));
        ASSERT_EQ(built.status, 1);
        ASSERT_NE(built.err.find("error: U+2014 EM DASH has no code page 437 glyph"), std::string::npos) << built.err;
        const std::vector<std::string> commands[] = {
            {"view", input.name}, {"shot", input.name, "-o", "tea.png"}, {"web", input.name, "-o", "tea.html"}};
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(command.front());
            const ProcessOutcome run = selfdoc(with(command, input.refusing));
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, built.err);
            EXPECT_EQ(folder.files().size(), 1u) << "something was written";
        }
        std::filesystem::remove(folder.path() / input.name);
    }
}

// The page holds the whole document block, so that two pages are alike only
// when their programs carry the same document.
TEST_F(BuiltOnTheFly, WithTheSameOptionsItIsTheProgramBuildMakes) {
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        put(input);
        const ProcessOutcome built = selfdoc(with({"build", input.name, "-o", "TEA.EXE"}, input.options));
        ASSERT_EQ(built.status, 0) << built.err;
        EXPECT_NE(built.err.find("[-Wtransliterated]"), std::string::npos) << built.err;
        ASSERT_EQ(selfdoc({"build", "--transliterate", input.name, "-o", "PLAIN.EXE"}).status, 0);
        if (input.laid_out) {
            EXPECT_NE(file("TEA.EXE"), file("PLAIN.EXE")) << "the options change nothing";
        }

        const ProcessOutcome shot = selfdoc(with({"shot", input.name, "-o", "fly.png"}, input.options));
        EXPECT_EQ(shot.status, 0);
        EXPECT_EQ(shot.err, built.err);
        ASSERT_EQ(selfdoc({"shot", "TEA.EXE", "-o", "built.png"}).status, 0);
        EXPECT_EQ(file("fly.png"), file("built.png"));

        const ProcessOutcome web = selfdoc(with({"web", input.name, "-o", "fly.html"}, input.options));
        EXPECT_EQ(web.status, 0);
        EXPECT_EQ(web.err, built.err);
        ASSERT_EQ(selfdoc({"web", "TEA.EXE", "--title", "Tea", "-o", "built.html"}).status, 0);
        // The same program's document; a Markdown page carries its HTML as its text view besides.
        const auto block_of = [](const std::string& html) {
            const std::size_t at = html.find("\"block\":\"");
            return at == std::string::npos ? std::string() : html.substr(at, html.find('"', at + 9) - at);
        };
        EXPECT_EQ(block_of(file("fly.html")), block_of(file("built.html")));
        if (!input.laid_out) {
            EXPECT_EQ(file("fly.html"), file("built.html"));
        }
    }
}

}  // namespace
