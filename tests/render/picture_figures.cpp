// SPDX-License-Identifier: MIT
// The figures of screen pictures: how large a PNG of a sample program's screen
// is and how long drawing and encoding one takes, averaged over many, and
// what shot --all of a long script takes in time and memory. A report, not a
// test of speed.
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
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A picture of every key wait of 4,000 keys, as a user asks for them: each
// is written as it is drawn, so memory holds one at a time. The most memory
// is the most that selfdoc or the process running its program held.
void report_every_key_wait(const std::filesystem::path& folder) {
    constexpr const char* keys = "Down*999 Up*999 Down*999 Up*999 PgDn*4";
    const host::TemporaryFolder output;
    const std::string program = (folder / "ORVELLO.EXE").string();
    const std::string pictures = (output.path() / "S.png").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        host::clean_up_as_a_child();
        ::execl(SELFDOC_PROGRAM, "selfdoc", "shot", program.c_str(), "--all", "--keys", keys, "-o", pictures.c_str(),
                static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("shot --all failed");
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    std::size_t written = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(output.path())) ++written;
    std::printf("a picture of every key wait (shot --all), written as it is drawn:\n"
                "  ORVELLO.EXE and 4000 keys  %zu pictures in %.1f s, at most %.1f MB in memory\n",
                written, taken.count(), static_cast<double>(usage.ru_maxrss) / 1024);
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
        report_every_key_wait(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picture_figures: %s\n", error.what());
        return 1;
    }
}
