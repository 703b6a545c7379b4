// SPDX-License-Identifier: MIT
// selfdoc view: runs a program, or the one made on the fly from a document, on
// the emulated PC and shows its screen in the terminal, key by key.
#include "cli/commands.h"
#include "cli/document_reading.h"
#include "cli/program_process.h"
#include "cli/program_run.h"
#include "cli/view/key_mapping.h"
#include "cli/view/terminal_screen.h"
#include "platform/pc/pc_machine.h"
#include "services/key_codes.h"

#include <array>
#include <deque>
#include <exception>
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
    "program is doing, for a program that never ends. In a terminal too small\n"
    "for the screen, Esc leaves too.\n"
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
    "file's name and the reason (past 256 names refused or left, the rest are\n"
    "counted by their reason). One run writes at most 16 MB, files and printers\n"
    "together, and creates at most 256 files: past that its writes fail as DOS\n"
    "fails them on a full disk, and its creates as in a full folder.\n"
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
    "with Ctrl-] or in a terminal too small, 2 wrong usage.\n";

static_assert(pc::most_bytes_written == std::size_t{16} << 20 && pc::most_files_created == 256 &&
                  pc::FileReport::most_named == 256,
              "the help names the bounds of a run and of its report");

enum class Ending { program_ended, left, too_small };

// Until the program ends, or Ctrl-] leaves; Esc leaves too while the terminal
// is too small to show the screen. The terminal is read while the program
// runs, so that Ctrl-] leaves at once whatever it does, and the keys typed
// meanwhile go to it in their order as it asks for them. The program's last
// screen is shown before the terminal is given back, as the last thing a
// terminal without a screen of its own for full-screen programs keeps.
Ending show_running(cli::ProgramProcess& program, view::TerminalScreen& terminal) {
    std::deque<pc::Key> typed;
    pc::ScreenSnapshot screen{};  // a PC's blank screen until the program draws
    bool waiting = false;         // the program waits for a key
    terminal.show(screen.cells, screen.cursor);
    for (;;) {
        if (waiting && !typed.empty()) {
            program.press(typed.front());
            typed.pop_front();
            waiting = false;
        }
        const view::TerminalInput input = terminal.wait_for_input(program.descriptor());
        if (input.kind == view::TerminalInput::Kind::redraw) {
            terminal.show(screen.cells, screen.cursor);
        } else if (input.kind == view::TerminalInput::Kind::watched) {
            const std::optional<cli::ProgramStop> stop = program.next_message();
            if (!stop) continue;
            screen = stop->screen;
            terminal.show(screen.cells, screen.cursor);
            if (stop->kind == cli::ProgramStop::Kind::ended) return Ending::program_ended;
            waiting = true;
        } else {
            const view::TerminalKey& key = input.key;
            if (!key.function_key && !key.alt && key.code == view::leave_view_code) return Ending::left;
            const std::optional<pc::Key> pressed = view::pc_key(key);
            if (!pressed) continue;
            if (terminal.big_enough()) typed.push_back(*pressed);
            else if (pressed->character == character::escape) return Ending::too_small;
        }
    }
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

RunEnd run_on_terminal(cli::ProgramProcess& program) {
    try {
        view::TerminalScreen terminal;
        switch (show_running(program, terminal)) {
        case Ending::program_ended: return {};
        case Ending::left: return {.said = "left with Ctrl-] before the program ended"};
        case Ending::too_small: {
            const view::TerminalSize size = terminal.size();
            return {.said = "left a terminal of " + std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                            ", too small for the screen, which needs " + std::to_string(pc::screen_columns) + "x" +
                            std::to_string(pc::screen_rows)};
        }
        }
    } catch (const view::TerminalError& error) {
        return {.said = error.what()};
    } catch (...) {
        return {.fault = cli::run_failure_message(std::current_exception())};
    }
    return {};
}

// What became of the files the program wrote, or tried to.
void report_files(const cli::FilesReport& files) {
    for (const std::string& line : files.lines) std::cerr << "selfdoc view: " << line << '\n';
    if (files.kept_an_existing_file)
        std::cerr << "selfdoc view: view --replace lets the program replace a file that was in the folder\n";
}

int view_file(const fs::path& file, const cli::ReadingOptions& reading, const fs::path& folder,
              pc::FolderPolicy policy) {
    const Built build = built(file, reading);
    if (!build.program) {
        std::cerr << build.diagnostics;
        return cli::exit_refused;
    }
    RunEnd end;
    cli::FilesReport files;
    try {
        cli::ProgramProcess program(*build.program, folder, policy, cli::emulator_options(*build.program));
        end = run_on_terminal(program);
        program.stop();
        files = program.files();
    } catch (const cli::EmulatorFailure& error) {
        end.fault = error.what();
    }
    std::cerr << build.diagnostics;
    int status = cli::exit_done;
    if (!end.fault.empty()) status = cli::report(file, end.fault);
    if (!end.said.empty()) {
        std::cerr << "selfdoc view: " << end.said << '\n';
        status = cli::exit_refused;
    }
    report_files(files);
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
