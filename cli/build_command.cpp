// selfdoc build: checks a document and writes the DOS program that shows it.
#include "cli/commands.h"
#include "cli/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int exit_refused = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage = "Usage: selfdoc build IN.TXT [-o OUT.EXE]\n";

constexpr std::string_view help =
    "\n"
    "Makes the self-displaying DOS program that shows the document IN.TXT.\n"
    "\n"
    "  -o OUT.EXE  the program to write (default: IN.TXT's name with the\n"
    "              extension .EXE, in the same folder)\n"
    "  -h, --help  show this help\n"
    "\n"
    "The document is 8-bit text shown in code page 437. Lines end with CR LF or LF;\n"
    "a missing last line end is added and one 0x1A at the very end is dropped.\n"
    "Tabs and other control bytes are refused, reported as FILE:LINE:COL.\n"
    "OUT.EXE is replaced only by a complete program; on any error it is left as it was.\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

struct BuildArguments {
    fs::path input;
    fs::path output;
};

int usage_error(std::string_view problem) {
    std::cerr << "selfdoc build: " << problem << '\n'
              << usage << "Try 'selfdoc build --help'.\n";
    return exit_usage;
}

void report(const fs::path& file, std::string_view message) {
    std::cerr << file.string() << ": error: " << message << '\n';
}

void report(const fs::path& file, const image::DocumentError& error) {
    if (error.line == 0) {
        report(file, error.what());
        return;
    }
    std::cerr << file.string() << ':' << error.line << ':' << error.column << ": error: " << error.what() << '\n';
}

// The reason an output path cannot take the program, if any.
std::optional<std::string> unfit_output(const BuildArguments& arguments) {
    std::error_code error;
    const fs::file_status status = fs::status(arguments.output, error);
    if (!fs::exists(status)) return std::nullopt;
    if (!fs::is_regular_file(status)) return "cannot write: not a regular file";
    if (fs::equivalent(arguments.input, arguments.output, error)) return "cannot write: it is the input file";
    return std::nullopt;
}

int build(const BuildArguments& arguments) {
    std::vector<uint8_t> program;
    try {
        const std::vector<uint8_t> raw = read_whole_file(arguments.input);
        program = image::make_exe(viewer_area::bytes(), image::prepare_text(raw));
    } catch (const std::system_error& error) {
        report(arguments.input, "cannot read: " + error.code().message());
        return exit_refused;
    } catch (const image::DocumentError& error) {
        report(arguments.input, error);
        return exit_refused;
    }

    if (const auto problem = unfit_output(arguments)) {
        report(arguments.output, *problem);
        return exit_refused;
    }
    try {
        replace_file(arguments.output, program);
    } catch (const std::system_error& error) {
        report(arguments.output, "cannot write: " + error.code().message());
        return exit_refused;
    }
    return 0;
}

}  // namespace

int run_build(std::span<const std::string_view> arguments) {
    BuildArguments parsed;
    std::optional<fs::path> output;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            std::cout << usage << help;
            return 0;
        }
        if (argument == "-o") {
            if (i + 1 == arguments.size()) return usage_error("-o needs a file name");
            if (output) return usage_error("-o given twice");
            output = fs::path(arguments[++i]);
        } else if (argument.size() > 1 && argument.front() == '-') {
            return usage_error("unknown option '" + std::string(argument) + "'");
        } else if (!parsed.input.empty()) {
            return usage_error("more than one input file");
        } else {
            parsed.input = fs::path(argument);
        }
    }
    if (parsed.input.empty()) return usage_error("no input file");
    parsed.output = output ? *output : fs::path(parsed.input).replace_extension(".EXE");
    return build(parsed);
}
