// selfdoc view: runs a program, or the one made on the fly from a document, on
// the emulated PC and shows its screen in the terminal, key by key.
#include "cli/commands.h"
#include "cli/file_io.h"
#include "cli/view/key_mapping.h"
#include "cli/view/terminal_screen.h"
#include "emulator/emulated_pc.h"
#include "image/image_builder.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "platform/pc/pc_machine.h"
#include "services/key_codes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage = "Usage: selfdoc view FILE.EXE|FILE.TXT [--folder DIR]\n";

constexpr std::string_view help =
    "\n"
    "Runs the DOS program FILE.EXE on an emulated PC and shows its 80x25 screen in\n"
    "this terminal, which must be at least that large. FILE.TXT, or any file not\n"
    "ending in .EXE, is a document: its program is made on the fly, as by build.\n"
    "Keys go to the program as PC keys; it ends when the program ends (Esc).\n"
    "\n"
    "  --folder DIR  the folder that the program's files go to and come from;\n"
    "                nothing outside it is reached (default: the current folder)\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 the program ended, 1 it could not be run or failed, 2 wrong usage.\n";

struct ViewArguments {
    fs::path file;
    fs::path folder;
};

int usage_error(std::string_view problem) {
    std::cerr << "selfdoc view: " << problem << '\n' << usage << "Try 'selfdoc view --help'.\n";
    return exit_usage;
}

int report(const fs::path& file, std::string_view message) {
    std::cerr << file.string() << ": error: " << message << '\n';
    return exit_failed;
}

int report(const fs::path& file, const image::DocumentError& error) {
    if (error.line == 0) return report(file, error.what());
    std::cerr << file.string() << ':' << error.line << ':' << error.column << ": error: " << error.what() << '\n';
    return exit_failed;
}

bool names_program(const fs::path& file) {
    std::string extension = file.extension().string();
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".exe";
}

// Writes into our viewer's code are faults; a foreign viewer's extent is unknown.
emu::Options options_for(std::span<const uint8_t> program) {
    const std::span<const uint8_t> ours = viewer_area::bytes();
    const std::size_t start = image::file_offset(viewer_area::start_address);
    emu::Options options;
    if (program.size() >= start + ours.size() && std::ranges::equal(program.subspan(start, ours.size()), ours)) {
        options.code_end = viewer_area::code_end();
    }
    return options;
}

// Until the program ends; or at once on Esc while the terminal is too small to show it.
void show_running(emu::EmulatedPc& program, pc::Machine& machine) {
    view::TerminalScreen terminal;
    for (emu::Stop stop = program.run(); stop == emu::Stop::waiting_for_key; stop = program.run()) {
        std::optional<pc::Key> key;
        while (!key) {
            terminal.show(machine.cells(), machine.cursor());
            const std::optional<view::TerminalKey> typed = terminal.read_key();
            if (!typed) continue;
            key = view::pc_key(*typed);
            if (key && !terminal.big_enough()) {
                if (key->character == character::escape) return;
                key.reset();
            }
        }
        machine.push_key(*key);
    }
}

int view_file(const ViewArguments& arguments) {
    std::vector<uint8_t> program;
    try {
        program = read_whole_file(arguments.file);
        if (!names_program(arguments.file)) program = image::make_exe(viewer_area::bytes(), image::prepare_text(program));
    } catch (const std::system_error& error) {
        return report(arguments.file, "cannot read: " + error.code().message());
    } catch (const image::DocumentError& error) {
        return report(arguments.file, error);
    }

    try {
        pc::Machine machine(arguments.folder);
        emu::EmulatedPc emulated(program, machine, options_for(program));
        show_running(emulated, machine);
    } catch (const emu::LoadError& error) {
        return report(arguments.file, std::string("not a program that can run: ") + error.what());
    } catch (const emu::Fault& error) {
        return report(arguments.file, std::string("the program failed: ") + error.what());
    } catch (const view::TerminalError& error) {
        std::cerr << "selfdoc view: " << error.what() << '\n';
        return exit_failed;
    }
    return 0;
}

}  // namespace

int run_view(std::span<const std::string_view> arguments) {
    std::optional<fs::path> file;
    std::optional<fs::path> folder;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            std::cout << usage << help;
            return 0;
        }
        if (argument == "--folder") {
            if (i + 1 == arguments.size()) return usage_error("--folder needs a folder");
            if (folder) return usage_error("--folder given twice");
            folder = fs::path(arguments[++i]);
        } else if (argument.size() > 1 && argument.front() == '-') {
            return usage_error("unknown option '" + std::string(argument) + "'");
        } else if (file) {
            return usage_error("more than one file");
        } else {
            file = fs::path(argument);
        }
    }
    if (!file) return usage_error("no file to view");

    ViewArguments parsed{*file, folder ? *folder : fs::current_path()};
    std::error_code error;
    if (!fs::is_directory(parsed.folder, error)) return report(parsed.folder, "not a folder");
    return view_file(parsed);
}
