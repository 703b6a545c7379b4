// SPDX-License-Identifier: MIT
// selfdoc convert and selfdoc build of a Markdown file, run as a user runs them.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;

class ConvertCommand : public test_support::SelfdocTest {};

TEST_F(ConvertCommand, WritesTheTextBesideTheInputAndBuildMakesTheSameProgram) {
    put("guide.md", "# Guide\n\n## First\n\nSome *text*.\n");
    const ProcessOutcome converted = selfdoc({"convert", "--theme", "dark", path("guide.md")});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err, "");
    const std::string text = file("guide.TXT");
    EXPECT_EQ(text.rfind("~07  ~0E\xC9\xCD", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n~#1~0E\xCD\xCD\xB5 First \xC6"), std::string::npos) << text;

    const ProcessOutcome built = selfdoc({"build", path("guide.md"), "--theme=dark"});
    EXPECT_EQ(built.status, 0) << built.err;
    const std::vector<uint8_t> stored(text.begin(), text.end());
    EXPECT_EQ(host::read_whole_file(folder.path() / "GUIDE.EXE"), image::make_exe(viewer_area::bytes(), image::prepare_text(stored)));
    EXPECT_EQ(listing(), (std::vector<std::string>{"GUIDE.EXE", "guide.TXT", "guide.md"}));
}

TEST_F(ConvertCommand, WritesStandardOutputForADash) {
    put("guide.md", "# Guide\n\nSome *text*.\n");
    ASSERT_EQ(selfdoc({"convert", path("guide.md")}).status, 0);
    const ProcessOutcome written = selfdoc({"convert", path("guide.md"), "-o", "-"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_EQ(written.out, file("guide.TXT"));
    EXPECT_EQ(listing(), (std::vector<std::string>{"guide.TXT", "guide.md"}));
}

TEST_F(ConvertCommand, TheCommandsThatShowAProgramTakeAMarkdownFileAsBuildMakesIt) {
    put("guide.md", "# Guide\n\n## First\n\n| a | b |\n|---|---|\n| c | d |\n");
    ASSERT_EQ(selfdoc({"convert", path("guide.md")}).status, 0);
    const ProcessOutcome from_markdown = selfdoc({"shot", path("guide.md"), "--keys", "F1", "-o", path("md.txt")});
    EXPECT_EQ(from_markdown.status, 0) << from_markdown.err;
    ASSERT_EQ(selfdoc({"shot", path("guide.TXT"), "--keys", "F1", "-o", path("txt.txt")}).status, 0);
    EXPECT_EQ(file("md.txt"), file("txt.txt"));
    EXPECT_NE(file("md.txt").find("First"), std::string::npos);

    put("bad.md", "\xF0\x9F\x9A\x80\n");
    const ProcessOutcome refused = selfdoc({"shot", "--no-transliterate", path("bad.md"), "-o", path("bad.txt")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind(path("bad.md") + ":1:1: error: U+1F680 ROCKET", 0), 0u) << refused.err;
}

TEST_F(ConvertCommand, CheckTakesAMarkdownFileAsConvertLaysItOut) {
    put("fine.md", "# Fine\n\n## Part\n\nText <video>here</video>.\n");
    const ProcessOutcome fine = selfdoc({"check", "--theme", "light", "--width", "40", path("fine.md")});
    EXPECT_EQ(fine.status, 0);
    EXPECT_EQ(fine.out, "1 warning, 0 errors\n");
    EXPECT_EQ(fine.err.rfind(path("fine.md") + ":5:6: warning: <video> is a tag the text screen cannot show", 0), 0u)
        << fine.err;
    EXPECT_NE(fine.err.find("\n" + path("fine.md") + ": note: the text and its line table take "), std::string::npos)
        << fine.err;

    put("bad.md", "a \xF0\x9F\x9A\x80 b\n");
    const ProcessOutcome bad = selfdoc({"check", "-Wno-html", "--no-transliterate", path("bad.md")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "0 warnings, 1 error\n");
    const ProcessOutcome werror = selfdoc({"check", "-Werror", path("fine.md")});
    EXPECT_EQ(werror.status, 1);
    EXPECT_EQ(werror.out, "0 warnings, 1 error\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"bad.md", "fine.md"}));
}

// A README with emoji is the common case: Markdown gets stand-ins unasked.
TEST_F(ConvertCommand, ACharacterWithoutAGlyphGetsAStandInUnlessAskedNot) {
    put("doc.md", "# Title\n\nLift-off \xF0\x9F\x9A\x80 \xE2\x80\x94 now :tada: `:tada:`\n");
    put("OLD.TXT", "before");
    const ProcessOutcome refused = selfdoc({"convert", "--no-transliterate", path("doc.md"), "-o", path("OLD.TXT")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, path("doc.md") + ":3:10: error: U+1F680 ROCKET has no code page 437 glyph"
                           " (--transliterate: written as '[rocket]')\n"
                           "    3 | Lift-off \xF0\x9F\x9A\x80 \xE2\x80\x94 now :tada: `:tada:`\n"
                           "      |          ^\n" +
                           path("doc.md") + ": note: 2 different characters without a code page 437 glyph, 2 times"
                           " in all; --transliterate writes a readable stand-in for each\n" +
                           path("doc.md") + ":3:12: error: U+2014 EM DASH has no code page 437 glyph"
                           " (--transliterate: written as '-')\n"
                           "    3 | Lift-off \xF0\x9F\x9A\x80 \xE2\x80\x94 now :tada: `:tada:`\n"
                           "      |             ^\n");
    EXPECT_EQ(file("OLD.TXT"), "before");
    EXPECT_EQ(selfdoc({"build", "--no-transliterate", path("doc.md")}).status, 1);
    EXPECT_EQ(listing(), (std::vector<std::string>{"OLD.TXT", "doc.md"}));
    const ProcessOutcome both = selfdoc({"convert", "--transliterate", "--no-transliterate", path("doc.md")});
    EXPECT_EQ(both.status, 2);

    const ProcessOutcome converted = selfdoc({"convert", "--title", "", path("doc.md"), "-o", path("doc.txt")});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err.rfind(path("doc.md") + ":3:10: warning: U+1F680 ROCKET has no code page 437 glyph;"
                                  " written as '[rocket]' [-Wtransliterated]\n", 0), 0u) << converted.err;
    // A shortcode in code stays as it is written.
    EXPECT_NE(file("doc.txt").find("Lift-off [rocket] - now [party popper] ~1A:tada:"), std::string::npos)
        << file("doc.txt");

    put("dash.md", "a \xE2\x80\x94 b\n");
    const ProcessOutcome transliterated = selfdoc({"convert", "--transliterate", "--title=", path("dash.md")});
    EXPECT_EQ(transliterated.status, 0);
    EXPECT_EQ(transliterated.err.rfind(path("dash.md") + ":1:3: warning: U+2014 EM DASH has no code page 437 glyph; written as '-' [-Wtransliterated]\n", 0), 0u) << transliterated.err;
    EXPECT_EQ(file("dash.TXT"), "~17  a - b\r\n");
}

TEST_F(ConvertCommand, HtmlIsLaidOutAndATagTheScreenCannotShowIsSaidOnceByName) {
    put("page.md", "Text <b>bold</b> and <i>more</i>, <blink>blinking</blink>.\n\n<div align=\"center\">\n"
                   "<img src=\"logo.png\" alt=\"Logo\">\n</div>\n\n<blink>Again</blink> at the end.\n");
    const ProcessOutcome quiet = selfdoc({"convert", "-Wno-html", "--title=", path("page.md")});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    const ProcessOutcome run = selfdoc({"convert", "--title=", path("page.md")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, path("page.md") + ":1:35: warning: <blink> is a tag the text screen cannot show: it is left out, as "
                                         "GitHub leaves it out, and the text inside it is kept (&lt;blink&gt; shows the "
                                         "tag as text) [-Whtml]\n"
                       "    1 | Text <b>bold</b> and <i>more</i>, <blink>blinking</blink>.\n"
                       "      |                                   ^\n");
    EXPECT_EQ(file("page.TXT"), "~17  Text ~1Fbold ~17and ~1Bmore~17, blinking.\r\n\r\n" + std::string(37, ' ') +
                                    "~1D[Logo]~17\r\n\r\n  Again at the end.\r\n");
}

TEST_F(ConvertCommand, WhatCheckSaysOfTheTextIsSaidAtTheMarkdownLineItShows) {
    // The front matter's lines count, as the author's editor numbers them.
    put("long.md", "---\ntitle: Long\n---\n\nText.\n\n    " + std::string(1200, 'x') + "\n");
    const ProcessOutcome built = selfdoc({"build", path("long.md")});
    EXPECT_EQ(built.status, 0);
    EXPECT_EQ(built.err.rfind(path("long.md") + ":7:5: warning: the sideways view never shows this line", 0), 0u) << built.err;
    EXPECT_NE(built.err.find("\n    7 |     xxxx"), std::string::npos) << built.err;
    EXPECT_NE(built.err.find("[-Wlong-line]"), std::string::npos) << built.err;
    EXPECT_EQ(selfdoc({"convert", "-Werror", path("long.md")}).status, 1);
    EXPECT_EQ(listing(), (std::vector<std::string>{"LONG.EXE", "long.md"}));
}

struct BadUsage {
    std::vector<std::string> options;
    std::string message;
};

void PrintTo(const BadUsage& usage, std::ostream* out) { *out << testing::PrintToString(usage.options); }

class ConvertUsage : public ConvertCommand, public testing::WithParamInterface<BadUsage> {};

TEST_P(ConvertUsage, IsRefusedWithItsReasonAndWritesNothing) {
    put("doc.md", "text\n");
    for (const char* command : {"convert", "build"}) {
        std::vector<std::string> arguments{command, path("doc.md")};
        arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
        const ProcessOutcome run = selfdoc(arguments);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.err.rfind(std::string("selfdoc ") + command + ": " + GetParam().message + "\n", 0), 0u) << run.err;
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"doc.md"});
}

INSTANTIATE_TEST_SUITE_P(
    ConvertCommand, ConvertUsage,
    testing::Values(BadUsage{{"--width", "wide"}, "--width takes a number of columns from 20 to 80, not 'wide'"},
                    BadUsage{{"--width=19"}, "--width takes a number of columns from 20 to 80, not '19'"},
                    BadUsage{{"--width", "81"}, "--width takes a number of columns from 20 to 80, not '81'"},
                    BadUsage{{"--width", "40x"}, "--width takes a number of columns from 20 to 80, not '40x'"},
                    BadUsage{{"--theme", "purple"}, "--theme takes blue, dark, light, not 'purple'"},
                    BadUsage{{"--encoding", "cp437"}, "--encoding cp437 does not go with a Markdown file, which is UTF-8"},
                    BadUsage{{"-Wno-htm"}, "unknown warning 'htm' in -Wno-htm"}));

TEST_F(ConvertCommand, HelpNamesEveryTheme) {
    const ProcessOutcome help = selfdoc({"convert", "--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* theme : {"blue", "dark", "light"})
        EXPECT_NE(help.out.find("                          " + std::string(theme) + " "), std::string::npos) << theme;
    EXPECT_NE(selfdoc({"build", "--help"}).out.find("--theme NAME"), std::string::npos);
}

}  // namespace
