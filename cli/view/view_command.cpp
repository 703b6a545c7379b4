// SPDX-License-Identifier: MIT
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
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr auto view_options = cli::with_reading_options(std::array<cli::OptionSpec, 2>{{
    {"folder", 0, "a folder"},
    {"replace"},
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
    "                         current folder)\n"
    "      --replace          let the program replace a file that was in DIR\n"
    "                         before it ran (whole, once it closes the file)\n") +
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
    "The program's files are files in DIR, and DIR is yours: a file that was there\n"
    "before the program ran is never written (its create and open fail as DOS\n"
    "fails them for a read-only file) unless --replace is given, and a read-only\n"
    "file never. What the program writes goes to a copy that takes the file's\n"
    "place only when the program closes it, whole: a write that stops short (a\n"
    "full disk) leaves the file as it was, or no file. When the view ends, it says\n"
    "on stderr what the program saved, left as it was or was refused, with each\n"
    "file's name and the reason.\n"
    "\n"
    "DOS reads a name in capitals, each part cut to 8.3: T with readme.text writes\n"
    "README.TEX, and with notes\\a.txt writes A.TXT in DIR's folder NOTES. A name\n"
    "with a space, a wildcard or another character DOS refuses, one that climbs\n"
    "out with .., and a file that is a symbolic link, has more than one hard link\n"
    "or is no plain file (a named pipe) write nothing. The printers' files grow as\n"
    "DOS has them. The devices, by name, with any extension:\n"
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

// Holds what is written to a stream while it lives.
class HeldStream {
public:
    explicit HeldStream(std::ostream& stream) : stream_(stream), previous_(stream.rdbuf(held_.rdbuf())) {}
    ~HeldStream() { stream_.rdbuf(previous_); }
    HeldStream(const HeldStream&) = delete;
    HeldStream& operator=(const HeldStream&) = delete;
    std::string text() const { return held_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream held_;
    std::streambuf* previous_;
};

// The program; the diagnostics of a document built on the fly, which the
// screen would hide, are said once the terminal is given back.
struct Built {
    std::optional<std::vector<uint8_t>> program;
    std::string diagnostics;
};

Built built(const fs::path& file, const cli::ReadingOptions& reading) {
    const HeldStream held(std::cerr);
    std::optional<std::vector<uint8_t>> program = cli::read_program(file, reading);
    return {std::move(program), held.text()};
}

// How the run ended, to be said once the terminal is given back.
struct RunEnd {
    std::string fault{};  // against the file: it could not run, or failed
    std::string said{};   // a message of the view's own
};

RunEnd run_on_terminal(std::span<const uint8_t> program, pc::Machine& machine) {
    try {
        emu::EmulatedPc emulated(program, machine, cli::emulator_options(program));
        if (show_running(emulated, machine) == Ending::left)
            return {.said = "left with Ctrl-] before the program ended"};
    } catch (const emu::LoadError& error) {
        return {.fault = std::string("not a program that can run: ") + error.what()};
    } catch (const emu::Fault& error) {
        return {.fault = std::string("the program failed: ") + error.what()};
    } catch (const view::TerminalError& error) {
        return {.said = error.what()};
    }
    return {};
}

// What became of the files the program wrote, or tried to.
void report_files(const pc::DosFiles& files) {
    for (const std::string& line : files.report()) std::cerr << "selfdoc view: " << line << '\n';
    if (files.kept_an_existing_file())
        std::cerr << "selfdoc view: view --replace lets the program replace a file that was in the folder\n";
}

int view_file(const fs::path& file, const cli::ReadingOptions& reading, const fs::path& folder,
              pc::FolderPolicy policy) {
    const Built build = built(file, reading);
    if (!build.program) {
        std::cerr << build.diagnostics;
        return cli::exit_refused;
    }
    pc::Machine machine(folder, policy);
    const RunEnd end = run_on_terminal(*build.program, machine);
    std::cerr << build.diagnostics;
    int status = cli::exit_done;
    if (!end.fault.empty()) status = cli::report(file, end.fault);
    if (!end.said.empty()) {
        std::cerr << "selfdoc view: " << end.said << '\n';
        status = cli::exit_refused;
    }
    report_files(machine.files());
    return status;
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path file = arguments.only_operand("no file to view", "more than one file");
    const cli::ReadingOptions reading = cli::reading_options(arguments, file);
    const auto folder = arguments.value("folder");
    const fs::path sandbox = folder ? fs::path(*folder) : fs::current_path();
    std::error_code error;
    if (!fs::is_directory(sandbox, error)) return cli::report(sandbox, "not a folder");
    const auto policy = arguments.has("replace") ? pc::FolderPolicy::replace_existing : pc::FolderPolicy::keep_existing;
    return view_file(file, reading, sandbox, policy);
}

}  // namespace

const cli::Subcommand view_command = {
    .name = "view",
    .summary = "show a program (.EXE), or a document built on the fly, in the terminal",
    .usage = "Usage: selfdoc view FILE.EXE|FILE.TXT|FILE.md [--folder DIR] [--replace]\n",
    .help = help,
    .options = view_options,
    .run = run,
};
