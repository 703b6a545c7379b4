// SPDX-License-Identifier: MIT
// selfdoc dosbox run as a program: DOSBox's own picture of a screen beside
// selfdoc shot's of the same screen, the program's saved file copied back, and
// the window a user sees, on a virtual X server of the test's own.
#include "dosbox/child_process.h"
#include "dosbox/dosbox_session.h"
#include "dosbox/x_key_names.h"
#include "dosbox/x_server.h"
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/stored_document.h"
#include "render/console_font.h"
#include "tests/support/png_pixels.h"
#include "tests/support/script_keys.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ProcessOutcome;

const fs::path samples = SAMPLE_PROGRAMS;

std::string text_of(const fs::path& file) {
    const std::vector<uint8_t> bytes = host::read_whole_file(file);
    return {bytes.begin(), bytes.end()};
}

// DOSBox's colours are near the VGA palette's, not always on it (0xAD for 0xAA).
int nearest_colour(render::Rgb colour) {
    int best = 0, best_distance = 1 << 30;
    for (int index = 0; index < render::colour_count; ++index) {
        const render::Rgb entry = render::vga_palette[index];
        const int distance = (colour.red - entry.red) * (colour.red - entry.red) +
                             (colour.green - entry.green) * (colour.green - entry.green) +
                             (colour.blue - entry.blue) * (colour.blue - entry.blue);
        if (distance < best_distance) best = index, best_distance = distance;
    }
    return best;
}

struct Comparison {
    std::string background_faults;       // cells whose background DOSBox shows in another colour
    double equal_share = 0;              // of all pixels
    std::set<uint8_t> bytes_drawn_otherwise;  // glyphs in still cells (no cursor, no blink) that differ
};

Comparison compared(const test_support::RgbPicture& dosbox, const test_support::RgbPicture& ours,
                    const pc::ScreenSnapshot& screen) {
    Comparison comparison;
    long equal = 0;
    for (int row = 0; row < pc::screen_rows; ++row) {
        for (int column = 0; column < pc::screen_columns; ++column) {
            const pc::Cell cell = screen.cells[row * pc::screen_columns + column];
            const int background = (cell.attribute >> 4) & 0x07;
            std::array<int, render::colour_count> under_background{};
            bool differs = false;
            for (int y = row * 16; y < row * 16 + 16; ++y) {
                for (int x = column * 9; x < column * 9 + 9; ++x) {
                    const int seen = nearest_colour(dosbox.at(x, y)), drawn = nearest_colour(ours.at(x, y));
                    if (drawn == background) ++under_background[seen];
                    if (seen == drawn) ++equal;
                    else differs = true;
                }
            }
            const int most = static_cast<int>(std::max_element(under_background.begin(), under_background.end()) -
                                              under_background.begin());
            if (under_background[most] > 0 && most != background)
                comparison.background_faults += "cell " + std::to_string(row) + "," + std::to_string(column) +
                                                ": colour " + std::to_string(most) + " for " +
                                                std::to_string(background) + "\n";
            const bool cursor = screen.cursor.row == row && screen.cursor.column == column;
            if (differs && !cursor && !(cell.attribute & 0x80)) comparison.bytes_drawn_otherwise.insert(cell.character);
        }
    }
    comparison.equal_share = static_cast<double>(equal) / (static_cast<double>(ours.width) * ours.height);
    return comparison;
}

class DosboxCommand : public test_support::SelfdocTest {
protected:
    void SetUp() override {
        if (!dosbox::missing_tools(dosbox::Display::own_virtual_server).empty())
            GTEST_SKIP() << "runs on DOSBox need dosbox, Xvfb and xdotool";
    }
};

// KESTANE's glyph chart shows every glyph, its colour chart every attribute.
TEST_F(DosboxCommand, DosboxsPictureHasTheBackgroundsOfShotsInEveryCell) {
    const fs::path program = samples / "KESTANE.EXE";
    for (const char* keys : {"F4", "F2"}) {
        SCOPED_TRACE(keys);
        const ProcessOutcome real = selfdoc({"dosbox", program.string(), "--shot", path("dosbox.png"), "--keys", keys});
        ASSERT_EQ(real.status, 0) << real.err;
        ASSERT_EQ(selfdoc({"shot", program.string(), "--keys", keys, "-o", path("shot.png")}).status, 0);
        const test_support::RgbPicture dosbox = test_support::decode_png(host::read_whole_file(path("dosbox.png"))).picture;
        const test_support::RgbPicture ours = test_support::decode_png(host::read_whole_file(path("shot.png"))).picture;
        ASSERT_EQ(dosbox.width, ours.width);
        ASSERT_EQ(dosbox.height, ours.height);

        const pc::ScreenSnapshot screen =
            viewer_test::run_program(host::read_whole_file(program), viewer_test::Script::parsed(keys)).last();
        const Comparison comparison = compared(dosbox, ours, screen);
        EXPECT_EQ(comparison.background_faults, "");
        std::vector<uint8_t> differing(comparison.bytes_drawn_otherwise.begin(), comparison.bytes_drawn_otherwise.end());
        std::ostringstream report;
        report << "KESTANE after " << keys << ": " << std::fixed << std::setprecision(2)
               << 100 * comparison.equal_share << "% of the pixels alike; glyphs DOSBox draws otherwise: "
               << (differing.empty() ? "none" : render::byte_runs(differing));
        std::cout << report.str() << '\n';
        RecordProperty(std::string("pixels_alike_after_") + keys, report.str());
        EXPECT_GT(comparison.equal_share, 0.9) << report.str();
    }
}

TEST_F(DosboxCommand, TheProgramsSavedFileIsCopiedBackButNeverOverAFileThere) {
    const fs::path program = samples / "ORVELLO.EXE";
    const std::vector<uint8_t> stored = image::stored_document_text(host::read_whole_file(program));
    test_support::TemporaryFolder saved;
    const std::vector<std::string> save{"dosbox", program.string(),  "--folder", saved.path().string(),
                                        "--shot", path("saved.png"), "--keys",   "\"t\" \"saved.txt\" Enter"};
    const ProcessOutcome first = selfdoc(save);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(saved.files(), (host::FolderFiles{{"SAVED.TXT", stored}}));

    saved.put("SAVED.TXT", std::vector<uint8_t>{'m', 'i', 'n', 'e'});
    const ProcessOutcome again = selfdoc(save);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("SAVED.TXT: error: not replaced"), std::string::npos) << again.err;
    EXPECT_EQ(saved.files(), (host::FolderFiles{{"SAVED.TXT", {'m', 'i', 'n', 'e'}}}));
}

// A Markdown file is read and laid out as build does it with the same
// options, and refused as build refuses it without them.
TEST_F(DosboxCommand, ADocumentIsBuiltOnTheFlyAsBuildBuildsIt) {
    const std::string markdown = "# Tea\n\nHot \xE2\x80\x94 and strong.\n";
    folder.put("tea.md", std::vector<uint8_t>(markdown.begin(), markdown.end()));
    const std::vector<std::string> layout{"tea.md", "--theme", "light", "--width", "40"};
    const auto with = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), layout.begin(), layout.end());
        return arguments;
    };
    // Markdown gets stand-ins unless told not to: then the dash has no glyph.
    const ProcessOutcome refused_build = selfdoc(with({"build", "--no-transliterate", "-o", "TEA.EXE"}));
    ASSERT_EQ(refused_build.status, 1);
    const ProcessOutcome refused = selfdoc(with({"dosbox", "--no-transliterate", "--shot", "s.png"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, refused_build.err);

    ASSERT_EQ(selfdoc(with({"build", "-o", "TEA.EXE"})).status, 0);
    test_support::TemporaryFolder saved;
    const ProcessOutcome run = selfdoc(with({"dosbox", "--folder", saved.path().string(), "--shot",
                                             "s.png", "--keys", "\"t\" \"saved.txt\" Enter"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(saved.files(), (host::FolderFiles{{"SAVED.TXT", image::stored_document_text(host::read_whole_file(path("TEA.EXE")))}}));
}

TEST_F(DosboxCommand, WhatCannotBeRunIsRefusedBeforeDosboxStarts) {
    const std::string program = (samples / "ORVELLO.EXE").string();
    const ProcessOutcome ended = selfdoc({"dosbox", program, "--shot", path("s.png"), "--keys", "Esc"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(ended.err.find("the program ended on the keys"), std::string::npos) << ended.err;
    const ProcessOutcome bad_keys = selfdoc({"dosbox", program, "--shot", path("s.png"), "--keys", "PgDown"});
    EXPECT_EQ(bad_keys.status, 1);
    EXPECT_NE(bad_keys.err.find("--keys:1:1: error: no key is named 'PgDown'"), std::string::npos) << bad_keys.err;
    const ProcessOutcome keys_alone = selfdoc({"dosbox", program, "--keys", "PgDn"});
    EXPECT_EQ(keys_alone.status, 2);
    EXPECT_NE(keys_alone.err.find("keys are typed only with --shot"), std::string::npos) << keys_alone.err;
    EXPECT_EQ(folder.files(), host::FolderFiles{});
}

struct NoKeyWait {
    const char* name;
    std::vector<uint8_t> code;  // in place of the viewer
    std::string said;
};

// A program that never waits for a key would leave DOSBox's own screen in the
// picture: the emulated PC runs it first and says what it saw, DOSBox unstarted.
TEST_F(DosboxCommand, AProgramThatNeverWaitsForAKeyIsRefusedWithWhatWasSeen) {
    const NoKeyWait cases[] = {
        {"an endless loop", {0xEB, 0xFE}, "on the emulated PC the program never waits for a key ("},
        {"a program stuck writing to AUX",
         {0xE8, 0x00, 0x00, 0x5A, 0x83, 0xC2, 0x14,  // DX: the name below, found through a call
          0xB8, 0x02, 0x3D, 0xCD, 0x21,              // open AUX
          0x89, 0xC3, 0xB9, 0x01, 0x00,              // its handle, one byte
          0xB4, 0x40, 0xCD, 0x21, 0xEB, 0xFA,        // written to it for ever
          'A', 'U', 'X', 0},
         "on the emulated PC the program never waits for a key ("},
        {"a program that ends at once", {0xC3}, "on the emulated PC the program ends without waiting for a key"},
    };
    const std::vector<uint8_t> text = image::prepare_text(std::vector<uint8_t>{'x', '\r', '\n'});
    for (const NoKeyWait& c : cases) {
        SCOPED_TRACE(c.name);
        folder.put("NOWAIT.EXE", image::make_exe(c.code, text));
        const ProcessOutcome run = selfdoc({"dosbox", path("NOWAIT.EXE"), "--shot", path("s.png"), "--keys", "Down"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("NOWAIT.EXE: error: " + c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("DOSBox's picture would show its own screen"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(path("s.png")));
    }
}

// The window as a user has it: on the test's own X server, the keys typed
// into it, DOSBox gone when the program ends and the saved file in --folder.
TEST_F(DosboxCommand, TheWindowEndsWithTheProgramAndLeavesItsFile) {
    const fs::path program = samples / "ORVELLO.EXE";
    test_support::TemporaryFolder logs;
    const dosbox::XServer server(logs.path() / "xvfb.log");
    const dosbox::Launch on_server{.environment = {{"DISPLAY", server.display()}},
                                   .output = logs.path() / "selfdoc.log",
                                   .passed_descriptor = std::nullopt};
    dosbox::ChildProcess run({SELFDOC_PROGRAM, "dosbox", program.string(), "--folder", folder.path().string()},
                             on_server);

    const dosbox::Launch search{.environment = {{"DISPLAY", server.display()}},
                                .output = logs.path() / "window.txt",
                                .passed_descriptor = std::nullopt};
    ASSERT_EQ(dosbox::run_to_end({"xdotool", "search", "--sync", "--name", "Program: +ORVELLO$"}, search, 20s), 0)
        << "no DOSBox window named the program:\n" << text_of(logs.path() / "selfdoc.log");
    std::string window;
    std::ifstream(logs.path() / "window.txt") >> window;
    std::vector<std::string> typing{"xdotool", "windowfocus", window, "key", "--delay", "25"};
    const viewer_test::Script save_and_quit = viewer_test::Script::parsed("\"t\" \"saved.txt\" Enter Esc");
    for (const pc::Key key : save_and_quit.keys()) typing.push_back(dosbox::x_key_name(key));
    ASSERT_EQ(dosbox::run_to_end(typing, {.environment = {{"DISPLAY", server.display()}}, .output = {}, .passed_descriptor = std::nullopt}, 10s), 0);

    const std::optional<int> status = run.wait_for_exit(30s);
    ASSERT_TRUE(status) << "DOSBox did not end with the program";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << text_of(logs.path() / "selfdoc.log");
    EXPECT_EQ(folder.files(), (host::FolderFiles{{"SAVED.TXT", image::stored_document_text(host::read_whole_file(program))}}));
}

TEST(DosboxCommandWithoutADisplay, SaysSo) {
    if (!dosbox::missing_tools(dosbox::Display::environment).empty()) GTEST_SKIP() << "dosbox is not installed";
    test_support::TemporaryFolder folder;
    const dosbox::Launch no_display{.environment = {{"DISPLAY", ""}}, .output = folder.path() / "err.txt",
                                    .passed_descriptor = std::nullopt};
    EXPECT_EQ(dosbox::run_to_end({SELFDOC_PROGRAM, "dosbox", (samples / "ORVELLO.EXE").string()}, no_display, 10s), 1);
    EXPECT_NE(text_of(folder.path() / "err.txt").find("no X display to show DOSBox on"), std::string::npos);
}

}  // namespace
