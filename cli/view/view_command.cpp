// selfdoc view: runs a program, or the one made on the fly from a document, on
// the emulated PC and shows its screen in the terminal, key by key.
#include "cli/commands.h"
#include "cli/document_reading.h"
#include "cli/program_run.h"
#include "cli/view/key_mapping.h"
#include "cli/view/terminal_screen.h"
#include "emulator/emulated_pc.h"
#include "platform/pc/pc_machine.h"
#include "services/key_codes.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr auto view_options = cli::with_reading_options(std::array<cli::OptionSpec, 1>{{
    {"folder", 0, "a folder"},
}});

const std::string help = std::string(
    "\n"
    "Runs the DOS program FILE.EXE on an emulated PC and shows its 80x25 screen in\n"
    "this terminal, which must be at least that large. FILE.TXT, or any file not\n"
    "ending in .EXE, is a document and FILE.md a Markdown file: its program is made\n"
    "on the fly, as by build.\n"
    "Every key goes to the program as a PC key, Ctrl-C too; the view ends when the\n"
    "program ends. Ctrl-] alone is kept back: it leaves at once, whatever the\n"
    "program is doing, for a program that never ends.\n"
    "\n"
    "      --folder DIR       the folder that the program's files go to and come\n"
    "                         from; nothing outside it is reached (default: the\n"
    "                         current folder)\n") +
    cli::document_options_help() + cli::markdown_options_help() +
    "  -h, --help             show this help\n"
    "\n" + std::string(cli::built_on_the_fly_help) +
    "\n"
    "The viewer's keys:\n"
    "  Up, Down        a line up or down\n"
    "  PgUp, PgDn      a page up or down\n"
    "  Home, End       the first or the last page\n"
    "  Left, Right     20 columns sideways\n"
    "  F1 to F10       to the anchor 1 to 9 (F10: anchor 0)\n"
    "  F               find text, whatever the case of its letters\n"
    "  C               find the same text again, from the next line\n"
    "  N               go to a line by its number\n"
    "  T               save the document to a file, or print it to LPT1 or LPT2\n"
    "  Esc             quit\n"
    "\n"
    "The program's files are files in DIR. DOS reads a name in capitals, each part\n"
    "cut to 8.3: T with readme.text writes README.TEX, and with notes\\a.txt writes\n"
    "A.TXT in DIR's folder NOTES. A name with a space, a wildcard or another\n"
    "character DOS refuses, one that climbs out with .., and a file that is a\n"
    "symbolic link, has more than one hard link or is no plain file (a named\n"
    "pipe) write nothing. The devices, by name, with any extension:\n"
    "  LPT1, LPT2, LPT3  appended to lpt1.out, lpt2.out, lpt3.out in DIR\n"
    "  PRN               as LPT1\n"
    "  NUL, AUX, COM1-4  take everything and keep nothing\n"
    "  CON               the screen\n"
    "\n"
    "Exit status: 0 the program ended, 1 it could not be run, failed or was left\n"
    "with Ctrl-], 2 wrong usage.\n";

enum class Ending { program_ended, left };

// Until the program ends, or Ctrl-] leaves; Esc leaves too while the terminal
// is too small to show the screen. The program's last screen is shown before
// the terminal is given back, as the last thing a terminal without a screen of
// its own for full-screen programs keeps.
Ending show_running(emu::EmulatedPc& program, pc::Machine& machine) {
    view::TerminalScreen terminal;
    for (emu::Stop stop = program.run(); stop == emu::Stop::waiting_for_key; stop = program.run()) {
        std::optional<pc::Key> key;
        while (!key) {
            terminal.show(machine.cells(), machine.cursor());
            const std::optional<view::TerminalKey> typed = terminal.read_key();
            if (!typed) continue;
            if (!typed->function_key && !typed->alt && typed->code == view::leave_view_code) return Ending::left;
            key = view::pc_key(*typed);
            if (key && !terminal.big_enough()) {
                if (key->character == character::escape) return Ending::program_ended;
                key.reset();
            }
        }
        machine.push_key(*key);
    }
    terminal.show(machine.cells(), machine.cursor());
    return Ending::program_ended;
}

int view_file(const fs::path& file, const cli::ReadingOptions& reading, const fs::path& folder) {
    const std::optional<std::vector<uint8_t>> program = cli::read_program(file, reading);
    if (!program) return cli::exit_refused;
    try {
        pc::Machine machine(folder);
        emu::EmulatedPc emulated(*program, machine, cli::emulator_options(*program));
        if (show_running(emulated, machine) == Ending::left) {
            std::cerr << "selfdoc view: left with Ctrl-] before the program ended\n";
            return cli::exit_refused;
        }
    } catch (const emu::LoadError& error) {
        return cli::report(file, std::string("not a program that can run: ") + error.what());
    } catch (const emu::Fault& error) {
        return cli::report(file, std::string("the program failed: ") + error.what());
    } catch (const view::TerminalError& error) {
        std::cerr << "selfdoc view: " << error.what() << '\n';
        return cli::exit_refused;
    }
    return cli::exit_done;
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path file = arguments.only_operand("no file to view", "more than one file");
    const cli::ReadingOptions reading = cli::reading_options(arguments, file);
    const auto folder = arguments.value("folder");
    const fs::path sandbox = folder ? fs::path(*folder) : fs::current_path();
    std::error_code error;
    if (!fs::is_directory(sandbox, error)) return cli::report(sandbox, "not a folder");
    return view_file(file, reading, sandbox);
}

}  // namespace

const cli::Subcommand view_command = {
    .name = "view",
    .summary = "show a program (.EXE), or a document built on the fly, in the terminal",
    .usage = "Usage: selfdoc view FILE.EXE|FILE.TXT|FILE.md [--folder DIR]\n",
    .help = help,
    .options = view_options,
    .run = run,
};
