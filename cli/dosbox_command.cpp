// SPDX-License-Identifier: MIT
// selfdoc dosbox: runs a program, or the one made on the fly from a document,
// in DOSBox: in a window for the user, or headless for DOSBox's own picture
// of the screen after a script of keys.
#include "cli/commands.h"
#include "cli/document_reading.h"
#include "host/file_io.h"
#include "cli/key_script_reading.h"
#include "cli/program_process.h"
#include "cli/program_run.h"
#include "host/temporary_folder.h"
#include "dosbox/dosbox_session.h"
#include "dosbox/x_key_names.h"
#include "emulator/emulator_errors.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view ended_on_the_keys = "the program ended on the keys, before DOSBox's picture of its screen";

// How long DOSBox may take to end once its window is gone.
constexpr auto exit_grace = 2s;

constexpr auto dosbox_options = cli::with_reading_options(std::array<cli::OptionSpec, 4>{{
    {"folder", 0, "a folder"},
    {"shot", 0, "a file name"},
    cli::keys_option,
    cli::keys_file_option,
}});

const std::string help_text = std::string(
    "\n"
    "Starts FILE.EXE in DOSBox, a PC emulator with a real BIOS and DOS (FILE.TXT,\n"
    "or any file not ending in .EXE, is a document and FILE.md a Markdown file,\n"
    "either built first as by build). A fresh temporary folder is drive C:, the\n"
    "program is copied in and started there, and DOSBox ends when the program\n"
    "ends. The files the program wrote there (a saved document) are copied into\n"
    "the current folder, or --folder's; a file that is already there is never\n"
    "replaced.\n"
    "\n"
    "      --folder DIR       where the program's new files go (default: the\n"
    "                         current folder)\n"
    "      --shot OUT.png     run DOSBox without a window instead, on a virtual X\n"
    "                         server, press the keys of the script, and write\n"
    "                         DOSBox's own picture of the screen; \"-\" writes it\n"
    "                         to standard output. The program and the keys run\n"
    "                         on the emulated PC first: a program that never\n"
    "                         waits for a key there, or ends on the keys, is\n"
    "                         refused, as DOSBox would show only its own screen\n") +
    std::string(cli::key_options_help) +
    "                         (with --shot; the program must not end on them)\n" +
    cli::document_options_help() + cli::markdown_options_help() +
    "  -h, --help             show this help\n"
    "\n"
    "The window needs an X display (DISPLAY); --shot needs Xvfb and xdotool.\n"
    "DOSBox draws with a font of its own, so a glyph may differ from the ones\n"
    "selfdoc shot draws in a few pixels.\n"
    "\n" + std::string(cli::built_on_the_fly_help) +
    "\n" + std::string(cli::key_script_help) +
    "\n"
    "Exit status: 0 done, 1 refused or DOSBox failed, 2 wrong usage.\n";

// While DOSBox runs in its window, Ctrl+C is for it: it ends, and this
// command cleans up after it.
class InterruptsForTheChild {
public:
    InterruptsForTheChild() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &interrupt_);
        sigaction(SIGQUIT, &ignore, &quit_);
    }
    ~InterruptsForTheChild() {
        sigaction(SIGINT, &interrupt_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
    }
    InterruptsForTheChild(const InterruptsForTheChild&) = delete;
    InterruptsForTheChild& operator=(const InterruptsForTheChild&) = delete;

private:
    struct sigaction interrupt_ {};
    struct sigaction quit_ {};
};

struct DosboxRun {
    std::vector<uint8_t> picture;  // with --shot
    host::FolderFiles files;       // the drive's files, the program's own left out
};

DosboxRun without_program(dosbox::Session& session, std::vector<uint8_t> picture) {
    host::FolderFiles files = session.drive_files();
    files.erase(session.program_file());
    return {std::move(picture), std::move(files)};
}

// A status for DOSBox's end that says what went wrong, if anything.
std::optional<std::string> failure_of(int wait_status) {
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) return std::nullopt;
    if (WIFSIGNALED(wait_status) && (WTERMSIG(wait_status) == SIGINT || WTERMSIG(wait_status) == SIGQUIT))
        return std::nullopt;  // the user stopped it
    if (WIFEXITED(wait_status)) return "DOSBox ended with status " + std::to_string(WEXITSTATUS(wait_status));
    return "DOSBox was ended by signal " + std::to_string(WTERMSIG(wait_status));
}

DosboxRun in_a_window(const dosbox::DosboxSetup& setup) {
    dosbox::Session session(setup, dosbox::Display::environment);
    const InterruptsForTheChild interrupts;
    const std::optional<int> status = session.wait_for_exit(std::nullopt);
    if (const auto failure = failure_of(*status)) throw std::runtime_error(*failure + ":\n" + session.output());
    return without_program(session, {});
}

DosboxRun shot(const dosbox::DosboxSetup& setup, const std::vector<pc::Key>& keys) {
    return dosbox::with_start_retries(setup.program_name, [&] {
        dosbox::Session session(setup, dosbox::Display::own_virtual_server);
        session.wait_for_program();
        session.type(keys);
        const std::runtime_error ended{std::string(ended_on_the_keys)};
        std::vector<uint8_t> picture;
        try {
            picture = session.settled_screenshot();
        } catch (const std::runtime_error&) {
            if (session.wait_for_exit(exit_grace)) throw ended;  // its window went with it
            throw;
        }
        if (session.wait_for_exit(0ms)) throw ended;
        return without_program(session, std::move(picture));
    });
}

// DOSBox gives no sign of a program that never waits for a key: its picture
// would be of its own screen. The program and its keys run on the emulated PC
// first, which tells; a fault of another kind (a service the emulated PC
// does not serve, or the emulator's own failure) is left for DOSBox, the real
// DOS, to judge.
std::optional<std::string> seen_on_the_emulated_pc(std::span<const uint8_t> program, std::span<const pc::Key> keys) {
    try {
        const host::TemporaryFolder sandbox;
        const cli::KeyWaits waits = cli::run_with_keys(program, keys, sandbox.path());
        if (!waits.last_screen)
            return "on the emulated PC the program ends without waiting for a key: DOSBox's picture would show "
                   "its own screen";
        if (waits.ended) return std::string(ended_on_the_keys);
    } catch (const emu::Runaway& runaway) {
        return std::string("on the emulated PC the program never waits for a key (") + runaway.what() +
               "): DOSBox's picture would show its own screen";
    } catch (const emu::Fault&) {
    } catch (const emu::LoadError&) {
    } catch (const cli::EmulatorFailure&) {
    }
    return std::nullopt;
}

// The keys DOSBox can be given, checked before it starts.
std::optional<std::string> key_fault(const std::vector<pc::Key>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        try {
            dosbox::x_key_name(keys[i]);
        } catch (const dosbox::NoXKey& error) {
            return "key " + std::to_string(i + 1) + " of the script cannot be typed at DOSBox: " + error.what();
        }
    }
    return std::nullopt;
}

// The program's new files into the folder, never over one that is there.
int copy_back(const host::FolderFiles& files, const fs::path& folder) {
    int status = cli::exit_done;
    for (const auto& [name, bytes] : files) {
        const fs::path target = folder / name;
        try {
            host::add_whole_file(target, bytes);
        } catch (const std::system_error& failure) {
            status = failure.code() == std::errc::file_exists
                         ? cli::report(target, "not replaced by the program's file of that name, which is lost")
                         : cli::report(target, "cannot write: " + failure.code().message());
        }
    }
    return status;
}

std::optional<std::string> tools_missing(dosbox::Display display) {
    const std::vector<std::string> missing = dosbox::missing_tools(display);
    if (missing.empty()) return std::nullopt;
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    return "not installed: " + names + " (the project's scripts/setup.sh installs them)";
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path file = arguments.only_operand("no program to run", "more than one program");
    const cli::ReadingOptions reading = cli::reading_options(arguments, file);
    const auto picture_file = arguments.value("shot");
    if (!picture_file && (arguments.has(cli::keys_option.long_name) || arguments.has(cli::keys_file_option.long_name)))
        throw cli::UsageError("keys are typed only with --shot");
    const auto folder_given = arguments.value("folder");
    const fs::path folder = folder_given ? fs::path(*folder_given) : fs::current_path();
    std::error_code error;
    if (!fs::is_directory(folder, error)) return cli::report(folder, "not a folder");

    const std::optional<std::vector<pc::Key>> keys = cli::script_keys(arguments);
    if (!keys) return cli::exit_refused;
    if (const auto fault = key_fault(*keys)) return cli::report(file, *fault);
    const std::optional<std::vector<uint8_t>> program = cli::read_program(file, reading);
    if (!program) return cli::exit_refused;
    const dosbox::Display display = picture_file ? dosbox::Display::own_virtual_server : dosbox::Display::environment;
    if (const auto missing = tools_missing(display)) {
        std::cerr << "selfdoc dosbox: " << *missing << '\n';
        return cli::exit_refused;
    }
    const char* x_display = std::getenv("DISPLAY");
    if (display == dosbox::Display::environment && (!x_display || !*x_display)) {
        std::cerr << "selfdoc dosbox: no X display to show DOSBox on (DISPLAY is not set); --shot needs none\n";
        return cli::exit_refused;
    }
    if (picture_file) {
        if (const auto seen = seen_on_the_emulated_pc(*program, *keys)) return cli::report(file, *seen);
    }

    const dosbox::DosboxSetup setup{dosbox::dos_program_name(file), *program, {}, {}};
    DosboxRun outcome;
    try {
        outcome = picture_file ? shot(setup, *keys) : in_a_window(setup);
    } catch (const std::runtime_error& failure) {
        return cli::report(file, failure.what());
    }
    int status = cli::exit_done;
    if (picture_file) status = cli::write_output(file, cli::output_file(*picture_file), outcome.picture);
    const int copied = copy_back(outcome.files, folder);
    return status != cli::exit_done ? status : copied;
}

}  // namespace

const cli::Subcommand dosbox_command = {
    .name = "dosbox",
    .summary = "run a program, or a document built on the fly, in DOSBox",
    .usage = "Usage: selfdoc dosbox FILE.EXE|FILE.TXT|FILE.md [--folder DIR] [--shot OUT.png [--keys SCRIPT]]\n",
    .help = help_text,
    .options = dosbox_options,
    .run = run,
};
