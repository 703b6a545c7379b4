// SPDX-License-Identifier: MIT
// selfdoc shot: runs a program on the emulated PC, presses the keys of a
// script, and draws the screen it waits at as a VGA shows it: a PNG picture,
// or the screen as text or as HTML.
#include "cli/commands.h"
#include "cli/document_reading.h"
#include "cli/key_script_reading.h"
#include "cli/program_run.h"
#include "host/temporary_folder.h"
#include "render/console_font.h"
#include "render/html_writer.h"
#include "render/png_writer.h"
#include "render/text_screen_raster.h"
#include "render/text_writer.h"

#include <exception>
#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr auto shot_options = cli::with_reading_options(std::array<cli::OptionSpec, 9>{{
    {"output", 'o', "a file name"},
    cli::keys_option,
    cli::keys_file_option,
    {"format", 0, "png, txt or html"},
    {"all"},
    {"no-cursor"},
    {"bright-backgrounds"},
    {"scale", 0, "a number"},
    {"font", 0, "a file name"},
}});

enum class Format { png, text, html };

struct FormatName {
    std::string_view name;  // as --format takes it and as the file's extension
    Format format;
};

constexpr FormatName format_names[] = {
    {"png", Format::png}, {"txt", Format::text}, {"html", Format::html}, {"htm", Format::html},
};

const std::string help_text = std::string(
    "\n"
    "Runs FILE.EXE on an emulated PC (FILE.TXT, or any file not ending in .EXE,\n"
    "is a document and FILE.md a Markdown file, either built first as by build),\n"
    "presses the keys of the script, and draws the screen at the last key wait as\n"
    "a VGA colour text screen shows it: 80x25 cells of 9x16 pixels (720x400), the\n"
    "16 PC colours, the cursor as an underline in its cell's foreground colour.\n"
    "\n"
    "  -o, --output OUT       the picture to write; \"-\" writes to standard output\n") +
    std::string(cli::key_options_help) +
    "      --format FORMAT    png (the default), txt (25 lines of UTF-8 text) or\n"
    "                         html (a page of the cells as text, each in its box\n"
    "                         in its colours, the console font inside as a web\n"
    "                         font); without it OUT's extension tells: .png,\n"
    "                         .txt, .html or .htm\n"
    "      --all              one picture for every key wait, the first before any\n"
    "                         key: OUT-000.png, OUT-001.png and so on, each\n"
    "                         written as it is drawn and all put in place once\n"
    "                         the last is: on an error none is\n"
    "      --no-cursor        leave the cursor out (png and html)\n"
    "      --bright-backgrounds  attribute bit 7 selects backgrounds 8 to 15; by\n"
    "                         default it blinks the foreground, as a PC starts up,\n"
    "                         and the picture shows the foreground (png and html)\n"
    "      --scale N          each pixel as N x N, N from 1 to 16 (png)\n"
    "      --font FONT        an 8x16 (or any size) PSF1 or PSF2 console font, plain\n"
    "                         or gzip'ed (png and html); a font without a Unicode\n"
    "                         table is taken to be in code page 437 order. Default:\n"
    "                         " + render::default_font_file().string() + "\n" +
    cli::document_options_help() + cli::markdown_options_help() +
    "  -h, --help             show this help\n"
    "\n"
    "Every ninth pixel column repeats the eighth for the line-drawing bytes 0xC0\n"
    "to 0xDF and is background for the others, as on a VGA. The program's DOS\n"
    "files go to a temporary folder that is removed afterwards.\n"
    "\n" + std::string(cli::built_on_the_fly_help) +
    "\n" + std::string(cli::key_script_help) +
    "\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

struct ShotRequest {
    fs::path program_file;
    cli::ReadingOptions reading;  // for a document built on the fly
    std::string output;
    Format format = Format::png;
    bool all = false;
    render::RasterOptions raster;
    std::optional<fs::path> font_file;
};

std::optional<Format> format_named(std::string_view name) {
    for (const FormatName& entry : format_names) {
        if (entry.name == name) return entry.format;
    }
    return std::nullopt;
}

Format chosen_format(const cli::ParsedOptions& arguments, const std::string& output) {
    if (const auto name = arguments.value("format")) {
        const auto format = format_named(cli::lower_case(*name));
        if (!format) throw cli::UsageError("--format takes png, txt or html, not '" + *name + "'");
        return *format;
    }
    if (output == cli::standard_output_name) return Format::png;
    const std::string extension = cli::lower_case(fs::path(output).extension().string());
    const auto format = extension.empty() ? std::nullopt : format_named(std::string_view(extension).substr(1));
    if (!format) throw cli::UsageError("cannot tell the format from '" + output + "': give --format png, txt or html");
    return *format;
}

int scale_given(const std::string& text) {
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || scale < 1 || scale > render::largest_scale)
        throw cli::UsageError("--scale takes a whole number from 1 to " + std::to_string(render::largest_scale) +
                              ", not '" + text + "'");
    return scale;
}

// The options that only some formats use are refused with the others, so
// that none is silently ignored.
void refuse_unused(const cli::ParsedOptions& arguments, Format format) {
    const auto refuse = [&](std::string_view option, bool used) {
        if (arguments.has(option) && !used)
            throw cli::UsageError("--" + std::string(option) + " does not apply to " +
                                  (format == Format::text ? "txt" : "html") + " output");
    };
    refuse("scale", format == Format::png);
    refuse("font", format != Format::text);
    refuse("no-cursor", format != Format::text);
    refuse("bright-backgrounds", format != Format::text);
}

ShotRequest request_from(const cli::ParsedOptions& arguments) {
    ShotRequest request;
    request.program_file = arguments.only_operand("no program to run", "more than one program");
    request.reading = cli::reading_options(arguments, request.program_file);
    const auto output = arguments.value("output");
    if (!output) throw cli::UsageError("no output: give -o OUT.png (or .txt, .html, or \"-\")");
    request.output = *output;
    request.format = chosen_format(arguments, request.output);
    refuse_unused(arguments, request.format);
    request.all = arguments.has("all");
    if (request.all && request.output == cli::standard_output_name)
        throw cli::UsageError("--all writes one file a key wait: give -o a file name, not \"-\"");
    request.raster.cursor = !arguments.has("no-cursor");
    if (arguments.has("bright-backgrounds")) request.raster.bit7 = render::AttributeBit7::bright_background;
    if (const auto scale = arguments.value("scale")) request.raster.scale = scale_given(*scale);
    if (const auto font = arguments.value("font")) request.font_file = *font;
    return request;
}

// OUT-000.png beside OUT.png, for the picture of a key wait.
fs::path numbered(const fs::path& output, std::size_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return output.parent_path() / (output.stem().string() + "-" + digits + output.extension().string());
}

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

class Drawing {
public:
    Drawing(const ShotRequest& request, std::optional<render::ConsoleFont> font)
        : request_(request), font_(std::move(font)), title_(request.program_file.filename().string()) {}

    // Throws render::RasterError when the font lacks a glyph the screen shows.
    std::vector<uint8_t> drawn(const pc::ScreenSnapshot& screen) const {
        switch (request_.format) {
        case Format::png: return render::png_file(render::rasterise(screen, *font_, request_.raster));
        case Format::text: return bytes_of(render::screen_text(screen));
        case Format::html: break;
        }
        return bytes_of(render::screen_html(
            screen, *font_, {.title = title_, .cursor = request_.raster.cursor, .bit7 = request_.raster.bit7}));
    }

private:
    const ShotRequest& request_;
    std::optional<render::ConsoleFont> font_;
    std::string title_;
};

fs::path font_file(const ShotRequest& request) { return request.font_file.value_or(render::default_font_file()); }

// Why the run shows no screen at the end of the script, if it does not.
std::optional<std::string> short_of_the_script(const cli::KeyWaits& waits, std::size_t keys) {
    if (!waits.last_screen) return "the program ended without waiting for a key: it shows no screen";
    if (waits.keys_taken < keys)
        return "the program ended at key " + std::to_string(waits.keys_taken) + " of " + std::to_string(keys) +
               " of the script";
    return std::nullopt;
}

// The picture of the last key wait, in place of the output.
int write_last(const ShotRequest& request, const Drawing& drawing, const cli::KeyWaits& waits) {
    std::vector<uint8_t> picture;
    try {
        picture = drawing.drawn(*waits.last_screen);
    } catch (const render::RasterError& error) {
        return cli::report(font_file(request), error.what());
    } catch (const render::PngError& error) {
        return cli::report(request.output, error.what());
    }
    return cli::write_output(request.program_file, cli::output_file(request.output), picture);
}

int run(const cli::ParsedOptions& arguments) {
    const ShotRequest request = request_from(arguments);
    std::optional<render::ConsoleFont> font;  // pictures and pages need one
    try {
        if (request.format != Format::text) font = render::read_console_font(font_file(request));
    } catch (const render::FontError& error) {
        std::string message = error.what();
        if (!request.font_file) message += " (the console-data package installs it; or give --font)";
        return cli::report(font_file(request), message);
    }
    const std::optional<std::vector<pc::Key>> keys = cli::script_keys(arguments);
    if (!keys) return cli::exit_refused;
    const std::optional<std::vector<uint8_t>> program = cli::read_program(request.program_file, request.reading);
    if (!program) return cli::exit_refused;
    const Drawing drawing(request, std::move(font));
    const host::TemporaryFolder sandbox;
    if (!request.all) {
        cli::KeyWaits waits;
        try {
            waits = cli::run_with_keys(*program, *keys, sandbox.path());
        } catch (...) {
            return cli::report(request.program_file, cli::run_failure_message(std::current_exception()));
        }
        if (const auto short_of = short_of_the_script(waits, keys->size())) return cli::report(request.program_file, *short_of);
        return write_last(request, drawing, waits);
    }

    // Each picture is written as it is drawn, into a folder of their own
    // beside the output, and they take their places together once the last
    // is drawn: a screen the font cannot show, or a program that fails on the
    // keys, leaves no picture behind, and memory holds one at a time.
    const fs::path output(request.output);
    std::vector<fs::path> pictures;
    try {
        host::StagedFiles staged(output.parent_path());
        const cli::KeyWaits waits = cli::run_with_keys(*program, *keys, sandbox.path(), [&](const pc::ScreenSnapshot& screen) {
            pictures.push_back(numbered(output, pictures.size()));
            staged.add(pictures.back().filename().string(), drawing.drawn(screen));
        });
        if (const auto short_of = short_of_the_script(waits, keys->size())) return cli::report(request.program_file, *short_of);
        for (const fs::path& picture : pictures) {
            if (const auto problem = cli::unfit_output(request.program_file, picture)) return cli::report(picture, *problem);
        }
        staged.put_in_place();
    } catch (const render::RasterError& error) {
        return cli::report(font_file(request), error.what());
    } catch (const render::PngError& error) {
        return cli::report(request.output, error.what());
    } catch (const host::PartlyInPlace& failure) {
        return cli::report_partly_in_place(pictures, failure);
    } catch (const std::system_error& error) {
        return cli::report(pictures.empty() ? output : pictures.back(), "cannot write: " + error.code().message());
    } catch (...) {
        return cli::report(request.program_file, cli::run_failure_message(std::current_exception()));
    }
    return cli::exit_done;
}

}  // namespace

const cli::Subcommand shot_command = {
    .name = "shot",
    .summary = "draw a program's screen, after a script of keys, as PNG, text or HTML",
    .usage = "Usage: selfdoc shot FILE.EXE|FILE.TXT|FILE.md [--keys SCRIPT] -o OUT.png|OUT.txt|OUT.html\n",
    .help = help_text,
    .options = shot_options,
    .run = run,
};
