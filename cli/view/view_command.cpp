// selfdoc view: runs a program, or the one made on the fly from a document, on
// the emulated PC and shows its screen in the terminal, key by key.
#include "cli/commands.h"
#include "cli/program_run.h"
#include "cli/view/key_mapping.h"
#include "cli/view/terminal_screen.h"
#include "emulator/emulated_pc.h"
#include "platform/pc/pc_machine.h"
#include "services/key_codes.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr cli::OptionSpec view_options[] = {
    {"folder", 0, "a folder"},
};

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

int view_file(const fs::path& file, const fs::path& folder) {
    const std::optional<std::vector<uint8_t>> program = cli::read_program(file);
    if (!program) return cli::exit_refused;
    try {
        pc::Machine machine(folder);
        emu::EmulatedPc emulated(*program, machine, cli::emulator_options(*program));
        show_running(emulated, machine);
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
    const auto folder = arguments.value("folder");
    const fs::path sandbox = folder ? fs::path(*folder) : fs::current_path();
    std::error_code error;
    if (!fs::is_directory(sandbox, error)) return cli::report(sandbox, "not a folder");
    return view_file(file, sandbox);
}

}  // namespace

const cli::Subcommand view_command = {
    .name = "view",
    .summary = "show a program (.EXE), or a document built on the fly, in the terminal",
    .usage = "Usage: selfdoc view FILE.EXE|FILE.TXT [--folder DIR]\n",
    .help = help,
    .options = view_options,
    .run = run,
};
