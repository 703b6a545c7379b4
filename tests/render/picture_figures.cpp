// SPDX-License-Identifier: MIT
// The figures of screen pictures: how large a PNG of a sample program's screen
// is and how long drawing and encoding one takes, averaged over many. A
// report, not a test of speed.
#include "host/file_io.h"
#include "cli/program_run.h"
#include "host/temporary_folder.h"
#include "platform/pc/key_script.h"
#include "render/console_font.h"
#include "render/png_writer.h"
#include "render/text_screen_raster.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr int pictures_timed = 200;

struct Screen {
    const char* program;  // the file's name, in the folder given
    const char* keys;
};

constexpr Screen screens[] = {
    {"ORVELLO.EXE", ""},
    {"KESTANE.EXE", ""},
    {"KESTANE.EXE", "F4"},  // every glyph from 0x20 up
    {"KESTANE.EXE", "F2"},  // every attribute
};

void report(const std::filesystem::path& folder, const Screen& screen, const render::ConsoleFont& font) {
    const host::TemporaryFolder sandbox;
    const std::vector<uint8_t> program = host::read_whole_file(folder / screen.program);
    const pc::ScreenSnapshot shown =
        *cli::run_with_keys(program, pc::parse_key_script(screen.keys), sandbox.path()).last_screen;
    using milliseconds = std::chrono::duration<double, std::milli>;
    milliseconds drawing{}, encoding{};
    std::size_t size = 0;
    for (int i = 0; i < pictures_timed; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const render::IndexedImage image = render::rasterise(shown, font, {});
        const auto drawn = std::chrono::steady_clock::now();
        size = render::png_file(image).size();
        drawing += drawn - start;
        encoding += std::chrono::steady_clock::now() - drawn;
    }
    const std::string name = std::string(screen.program) + (*screen.keys ? std::string(" after ") + screen.keys : " at start");
    std::printf("  %-22s %6zu bytes  %6.3f ms a picture (%.3f drawing the cells, %.3f encoding)\n", name.c_str(), size,
                (drawing + encoding).count() / pictures_timed, drawing.count() / pictures_timed,
                encoding.count() / pictures_timed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: picture_figures FOLDER (where ORVELLO.EXE and KESTANE.EXE are)\n");
        return 2;
    }
    try {
        const render::ConsoleFont font = render::read_console_font(render::default_font_file());
        std::printf("screen pictures: 720x400 PNG, 4 bits a pixel; drawn and encoded %d times each:\n", pictures_timed);
        for (const Screen& screen : screens) report(argv[1], screen, font);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picture_figures: %s\n", error.what());
        return 1;
    }
}
