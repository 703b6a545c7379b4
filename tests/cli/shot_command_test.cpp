// SPDX-License-Identifier: MIT
// selfdoc shot run as a program: its pictures decoded and checked pixel by
// pixel against the screens the emulated PC shows after the same keys.
#include "host/file_io.h"
#include "render/console_font.h"
#include "render/text_screen_raster.h"
#include "tests/support/files.h"
#include "tests/support/png_pixels.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/viewer_run.h"
#include "text/cp437.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;
using viewer_test::Script;

const fs::path kestane = fs::path(SAMPLE_PROGRAMS) / "KESTANE.EXE";

using test_support::bytes_of;

const render::ConsoleFont& default_font() {
    static const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    return font;
}

// The screen the emulated PC shows at the last key wait of a script.
pc::ScreenSnapshot screen_after(const fs::path& program, std::string_view key_script) {
    return viewer_test::run_program(host::read_whole_file(program), Script::parsed(key_script)).last();
}

class ShotCommand : public test_support::SelfdocTest {};

struct PictureCase {
    const char* name;
    const char* keys;
    std::vector<std::string> options;
    render::RasterOptions raster;
};

// KESTANE's glyph chart shows every byte from 0x20 up, its colour chart every
// attribute, the blinking ones among them.
TEST_F(ShotCommand, EveryCellOfThePictureIsTheEmulatedScreenAsAVgaShowsIt) {
    const PictureCase cases[] = {
        {"glyph chart", "F4", {}, {}},
        {"colour chart", "F2", {}, {}},
        {"colour chart, bright backgrounds", "F2", {"--bright-backgrounds"}, {.bit7 = render::AttributeBit7::bright_background}},
        {"frames, no cursor", "F5", {"--no-cursor"}, {.cursor = false}},
        {"glyph chart, twice the size", "F4", {"--scale", "2"}, {.scale = 2}},
        {"after a search", "\"f\" \"glyph\" Enter", {}, {}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"shot", kestane.string(), "--keys", c.keys, "-o", path("screen.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessOutcome run = selfdoc(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const test_support::DecodedPng png = test_support::decode_png(host::read_whole_file(path("screen.png")));
        EXPECT_EQ(png.bit_depth, 4);
        EXPECT_EQ(png.colour_type, 3) << "colour-mapped";
        EXPECT_EQ(png.picture.width, 720 * c.raster.scale);
        EXPECT_EQ(png.picture.height, 400 * c.raster.scale);
        EXPECT_EQ(test_support::picture_faults(png.picture, screen_after(kestane, c.keys), default_font(), c.raster), "");
    }
}

// A few cells read by hand, so that a fault shared by the rasteriser and the
// check above still shows.
TEST_F(ShotCommand, TheNinthColumnTheCursorAndBlinkingLookAsOnAVga) {
    const render::Rgb black{0x00, 0x00, 0x00}, yellow{0xFF, 0xFF, 0x55},
        dark_grey{0x55, 0x55, 0x55};
    const auto shot = [&](std::string_view keys, std::vector<std::string> options) {
        std::vector<std::string> arguments{"shot", kestane.string(), "--keys", std::string(keys), "-o", path("cells.png")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ProcessOutcome run = selfdoc(arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        return test_support::decode_png(host::read_whole_file(path("cells.png"))).picture;
    };
    const auto find_cell = [](const pc::ScreenSnapshot& screen, auto wanted) -> std::pair<int, int> {
        for (int row = 0; row < pc::screen_rows; ++row) {
            for (int column = 0; column < pc::screen_columns; ++column) {
                if (wanted(screen.cells[row * pc::screen_columns + column])) return {row, column};
            }
        }
        ADD_FAILURE() << "no such cell on the screen";
        return {0, 0};
    };

    // The glyph chart's frame: its horizontal line 0xC4 runs on through the
    // ninth column; the chart's letters leave it blank.
    const pc::ScreenSnapshot chart = screen_after(kestane, "F4");
    const test_support::RgbPicture picture = shot("F4", {});
    const auto [line_row, line_column] = find_cell(chart, [](pc::Cell cell) { return cell.character == 0xC4; });
    int line_y = line_row * 16;  // the first scan line that the glyph's line lights
    while (!default_font().pixel(0xC4, 0, line_y - line_row * 16)) ++line_y;
    const render::Rgb line_colour = render::vga_palette[chart.cells[line_row * pc::screen_columns + line_column].attribute & 0x0F];
    EXPECT_EQ(picture.at(line_column * 9 + 7, line_y), line_colour);
    EXPECT_EQ(picture.at(line_column * 9 + 8, line_y), line_colour);
    const auto [h_row, h_column] = find_cell(chart, [](pc::Cell cell) { return cell.character == 'H'; });
    for (int y = 0; y < 16; ++y) EXPECT_EQ(picture.at(h_column * 9 + 8, h_row * 16 + y), black) << "row " << y;

    // The cursor underlines scan lines 13 and 14 of its cell, in the cell's foreground.
    const int cursor_x = chart.cursor.column * 9, cursor_y = chart.cursor.row * 16;
    const pc::Cell under_cursor = chart.cells[chart.cursor.row * pc::screen_columns + chart.cursor.column];
    ASSERT_EQ(under_cursor.character, ' ');
    const render::Rgb foreground = render::vga_palette[under_cursor.attribute & 0x0F];
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(picture.at(cursor_x + x, cursor_y + 12), render::vga_palette[under_cursor.attribute >> 4 & 7]);
        EXPECT_EQ(picture.at(cursor_x + x, cursor_y + 13), foreground);
        EXPECT_EQ(picture.at(cursor_x + x, cursor_y + 14), foreground);
    }
    EXPECT_NE(shot("F4", {"--no-cursor"}).at(cursor_x, cursor_y + 13), foreground);

    // 0x8E: yellow on black, blinking, shown in its visible phase; or yellow
    // on dark grey with bright backgrounds.
    const pc::ScreenSnapshot colours = screen_after(kestane, "F2");
    const auto [blink_row, blink_column] = find_cell(colours, [](pc::Cell cell) { return cell.attribute == 0x8E && cell.character == 'b'; });
    const int blink_x = blink_column * 9, blink_y = blink_row * 16;
    const auto colours_in_cell = [&](const test_support::RgbPicture& shown) {
        std::vector<render::Rgb> seen;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 9; ++x) {
                const render::Rgb colour = shown.at(blink_x + x, blink_y + y);
                if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
            }
        }
        std::sort(seen.begin(), seen.end(), [](render::Rgb a, render::Rgb b) { return a.red + a.green + a.blue < b.red + b.green + b.blue; });
        return seen;
    };
    EXPECT_EQ(colours_in_cell(shot("F2", {})), (std::vector<render::Rgb>{black, yellow}));
    EXPECT_EQ(colours_in_cell(shot("F2", {"--bright-backgrounds"})), (std::vector<render::Rgb>{dark_grey, yellow}));
}

TEST_F(ShotCommand, ADocumentIsBuiltFirstAndPicturedAsItsProgramIs) {
    test_support::TemporaryFolder documents;
    documents.put("note.txt", bytes_of("~1FA note~07\n~4E\xC9\xCD\xBB~07 framed\nthird line\n"));
    ASSERT_EQ(selfdoc({"build", (documents.path() / "note.txt").string(), "-o", path("NOTE.EXE")}).status, 0);
    for (const char* program : {"NOTE.EXE", "note.txt"}) {
        const std::string source = program == std::string("note.txt") ? (documents.path() / program).string() : path(program);
        const ProcessOutcome run = selfdoc({"shot", source, "--keys", "Down", "-o", path(std::string(program) + ".png")});
        ASSERT_EQ(run.status, 0) << program << ": " << run.err;
    }
    EXPECT_EQ(host::read_whole_file(path("NOTE.EXE.png")), host::read_whole_file(path("note.txt.png")));
    const test_support::DecodedPng png = test_support::decode_png(host::read_whole_file(path("note.txt.png")));
    EXPECT_EQ(test_support::picture_faults(png.picture, screen_after(path("NOTE.EXE"), "Down"), default_font(), {}), "");
}

TEST_F(ShotCommand, TextIsTheScreensGlyphsAndHtmlItsColouredCells) {
    ASSERT_EQ(selfdoc({"shot", kestane.string(), "--keys", "F4", "-o", path("screen.txt")}).status, 0);
    const pc::ScreenSnapshot screen = screen_after(kestane, "F4");
    std::string expected;
    for (int row = 0; row < pc::screen_rows; ++row) {
        std::string line;  // a blank 0x00 ends a line as a space does
        for (const char byte : viewer_test::row_text(screen, row))
            text::append_utf8(line, text::cp437_glyph(static_cast<uint8_t>(byte)));
        expected += viewer_test::trimmed(line) + "\n";
    }
    const std::vector<uint8_t> text = host::read_whole_file(path("screen.txt"));
    EXPECT_EQ(std::string(text.begin(), text.end()), expected);
    EXPECT_NE(expected.find("│ @ A B C D E F G H I J K L M N O │"), std::string::npos);

    // The format follows the extension unless --format says otherwise.
    ASSERT_EQ(selfdoc({"shot", kestane.string(), "--keys", "F4", "-o", path("screen.html")}).status, 0);
    ASSERT_EQ(selfdoc({"shot", kestane.string(), "--keys", "F4", "--format", "TXT", "-o", path("text.html")}).status, 0);
    const std::vector<uint8_t> html = host::read_whole_file(path("screen.html"));
    EXPECT_EQ(std::string(html.begin(), html.begin() + 15), "<!DOCTYPE html>");
    EXPECT_NE(std::string(html.begin(), html.end()).find("<title>KESTANE.EXE</title>"), std::string::npos);
    EXPECT_EQ(host::read_whole_file(path("text.html")), text);
}

TEST_F(ShotCommand, AllWritesOnePictureForEveryKeyWaitAndADashWritesToStdout) {
    const ProcessOutcome all = selfdoc({"shot", kestane.string(), "--keys", "PgDn Down", "--all", "-o", path("tour.png")});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"tour-000.png", "tour-001.png", "tour-002.png"}));
    const ProcessOutcome piped = selfdoc({"shot", kestane.string(), "--keys", "PgDn", "-o", "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(bytes_of(piped.out), host::read_whole_file(path("tour-001.png")));
    const viewer_test::Outcome run = viewer_test::run_program(host::read_whole_file(kestane), Script::parsed("PgDn Down"));
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tour-00" + std::to_string(i) + ".png";
        const test_support::DecodedPng png = test_support::decode_png(host::read_whole_file(path(name)));
        EXPECT_EQ(test_support::picture_faults(png.picture, run.screens[i], default_font(), {}), "") << name;
    }
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;  // after "shot" and the program
    int status;
    const char* message;  // a part of what stderr says
};

TEST_F(ShotCommand, BadKeysAndBadUsageAreRefusedWithWhereAndWhyAndWriteNothing) {
    test_support::TemporaryFolder inputs;
    inputs.put("keys.txt", bytes_of("# to the glyph chart\nF4\n  PgDn \"abc\nEsc\n"));
    inputs.put("empty.psf", "");
    const std::string keys_file = (inputs.path() / "keys.txt").string();
    const RefusedCase cases[] = {
        {"unknown key", {"--keys", "PgDn PageDown", "-o", "s.png"}, 1, "--keys:1:6: error: no key is named 'PageDown'"},
        {"quote open at the line's end", {"--keys-file", keys_file, "-o", "s.png"}, 1, "keys.txt:3:8: error: the quoted text has no closing '\"' on its line"},
        {"bad codes", {"--keys", "3B:0G", "-o", "s.png"}, 1, "--keys:1:1: error: a key by its codes is SS:CC"},
        {"repeat out of range", {"--keys", "Down*1000", "-o", "s.png"}, 1,
         "--keys:1:6: error: a repeat is '*' and a count of 1 to 999\n    1 | Down*1000\n      |      ^"},
        {"keys after the end", {"--keys", "Esc Down", "-o", "s.png"}, 1, "the program ended at key 1 of 2 of the script"},
        {"keys after the end, every key wait", {"--all", "--keys", "Down Esc Down", "-o", "s.png"}, 1,
         "the program ended at key 2 of 3 of the script"},
        {"empty font", {"--font", (inputs.path() / "empty.psf").string(), "-o", "s.png"}, 1, "empty.psf: error: not a PSF console font (a plain file)"},
        {"endless font", {"--font", "/dev/zero", "-o", "s.png"}, 1, "/dev/zero: error: a plain file of more than 1048576 bytes"},
        {"missing font", {"--font", "nowhere.psf", "-o", "s.png"}, 1, "nowhere.psf: error: cannot open"},
        {"no output", {}, 2, "no output"},
        {"unknown extension", {"-o", "s.gif"}, 2, "cannot tell the format from 's.gif'"},
        {"unknown format", {"--format", "gif", "-o", "s.png"}, 2, "--format takes png, txt or html, not 'gif'"},
        {"scale zero", {"--scale", "0", "-o", "s.png"}, 2, "--scale takes a whole number from 1 to 16, not '0'"},
        {"scale in words", {"--scale", "2x", "-o", "s.png"}, 2, "--scale takes a whole number"},
        {"scale for text", {"--scale", "2", "-o", "s.txt"}, 2, "--scale does not apply to txt output"},
        {"font for text", {"--font", "x.psf", "-o", "s.txt"}, 2, "--font does not apply to txt output"},
        {"missing font for html", {"--font", "nowhere.psf", "-o", "s.html"}, 1, "nowhere.psf: error: cannot open"},
        {"all to stdout", {"--all", "-o", "-"}, 2, "--all writes one file a key wait"},
        {"keys twice over", {"--keys", "Down", "--keys-file", keys_file, "-o", "s.png"}, 2, "give the keys one way"},
        {"endless key file", {"--keys-file", "/dev/zero", "-o", "s.png"}, 1,
         "/dev/zero: error: larger than 262144 bytes: more than any key script needs"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"shot", kestane.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessOutcome run = selfdoc(arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(listing(), std::vector<std::string>{});
    }
}

TEST_F(ShotCommand, AnEndlessKeyScriptOnStandardInputIsRefusedAtOnce) {
    const ProcessOutcome run = test_support::run_process(
        {"sh", "-c", "exec \"$0\" shot \"$1\" --keys-file - -o s.png < /dev/zero", SELFDOC_PROGRAM, kestane.string()},
        folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "<stdin>: error: larger than 262144 bytes: more than any key script needs\n");
    EXPECT_EQ(listing(), std::vector<std::string>{});
}

// A PSF2 font of 8x16 glyphs for the bytes 0 to 0x7F only, in code page 437 order.
std::vector<uint8_t> ascii_font() {
    std::vector<uint8_t> font{0x72, 0xB5, 0x4A, 0x86};
    for (const uint32_t word : {0u, 32u, 0u, 128u, 16u, 16u, 8u}) {
        for (int i = 0; i < 4; ++i) font.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
    for (int glyph = 0; glyph < 128; ++glyph) {
        for (int row = 0; row < 16; ++row) font.push_back(static_cast<uint8_t>(glyph));
    }
    return font;
}

TEST_F(ShotCommand, AFontIsTakenFromTheCommandLineAndWhatItLacksIsNamed) {
    test_support::TemporaryFolder inputs;
    inputs.put("ascii.psf", ascii_font());
    inputs.put("plain.txt", bytes_of("Plain words\n"));
    inputs.put("framed.txt", bytes_of("\xC9\xCD\xBB and \xB0\n"));
    const std::string font = (inputs.path() / "ascii.psf").string();

    const ProcessOutcome plain =
        selfdoc({"shot", (inputs.path() / "plain.txt").string(), "--font", font, "-o", path("plain.png")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const test_support::DecodedPng png = test_support::decode_png(host::read_whole_file(path("plain.png")));
    EXPECT_EQ(test_support::picture_faults(png.picture, viewer_test::run_viewer("Plain words\n", {}).last(),
                                           render::parse_console_font(ascii_font()), {}),
              "");

    const ProcessOutcome framed =
        selfdoc({"shot", (inputs.path() / "framed.txt").string(), "--font", font, "-o", path("framed.png")});
    EXPECT_EQ(framed.status, 1);
    EXPECT_NE(framed.err.find("ascii.psf: error: the font has no glyph for 0xB0, 0xBB, 0xC9, 0xCD, shown on the screen"),
              std::string::npos)
        << framed.err;

    // With a picture of every key wait, one the font cannot draw, past the
    // first, leaves none of them.
    std::string framed_later;
    for (int line = 0; line < 30; ++line) framed_later += "Plain words\n";
    inputs.put("framed_later.txt", framed_later + "\xC9\xCD\xBB\n");
    const ProcessOutcome all = selfdoc({"shot", (inputs.path() / "framed_later.txt").string(), "--font", font, "--all",
                                        "--keys", "PgDn", "-o", path("later.png")});
    EXPECT_EQ(all.status, 1);
    EXPECT_NE(all.err.find("the font has no glyph for 0xBB, 0xC9, 0xCD"), std::string::npos) << all.err;
    EXPECT_EQ(listing(), std::vector<std::string>{"plain.png"});
}

}  // namespace
