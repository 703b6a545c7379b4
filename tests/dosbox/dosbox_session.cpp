#include "tests/dosbox/dosbox_session.h"

#include "tests/dosbox/child_process.h"
#include "tests/dosbox/start_failure.h"
#include "cli/file_io.h"
#include "tests/support/temporary_folder.h"
#include "tests/dosbox/x_key_names.h"
#include "tests/dosbox/x_server.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace dosbox_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int start_attempts = 3;
constexpr auto program_start_timeout = 20s;
constexpr auto exit_timeout = 30s;
constexpr auto title_poll_interval = 20ms;
// Between two keys: the BIOS buffer holds 15 keys, and a key that makes the
// viewer redraw the whole screen must not let the next ones pile up past it.
constexpr int key_delay_ms = 25;

const char* const screen_copy_name = "SCRNCOPY.COM";
const char* const screen_file_name = "SCREEN.BIN";

std::string upper(std::string_view name) {
    std::string result(name);
    for (char& character : result) {
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    }
    return result;
}

std::string configuration(const fs::path& drive, const std::string& program_file) {
    std::ostringstream text;
    // Scan codes and no keyboard layout: DOSBox reports the keys of the US
    // PC keyboard, as the emulated PC's keys are. @echo off keeps the shell
    // from writing over the screen the program leaves.
    text << "[sdl]\nfullscreen=false\noutput=surface\nusescancodes=true\nautolock=false\n"
            "waitonerror=false\npriority=normal,normal\n"
            "[cpu]\ncore=auto\ncycles=max\n"
            "[mixer]\nnosound=true\n"
            "[speaker]\npcspeaker=false\ntandy=off\n"
            "[sblaster]\nsbtype=none\n"
            "[gus]\ngus=false\n"
            "[midi]\nmpu401=none\nmididevice=none\n"
            "[dos]\nkeyboardlayout=none\n"
            "[autoexec]\n@echo off\n"
         << "mount c " << drive.string() << "\nc:\n"
         << program_file << "\n" << screen_copy_name << "\nexit\n";
    return text.str();
}

// The end of a log: the X server's begins with a line for every display it found taken.
std::string log_text(const fs::path& log) {
    constexpr std::size_t kept = 2000;
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    return whole.size() <= kept ? whole : "..." + whole.substr(whole.size() - kept);
}

pc::ScreenSnapshot screen_from(const std::vector<uint8_t>& bytes) {
    constexpr std::size_t cell_count = pc::screen_rows * pc::screen_columns;
    if (bytes.size() != 2 * cell_count + 2) {
        throw std::runtime_error("the screen copy holds " + std::to_string(bytes.size()) + " bytes, not " +
                                 std::to_string(2 * cell_count + 2));
    }
    pc::ScreenSnapshot screen;
    for (std::size_t i = 0; i < cell_count; ++i) screen.cells[i] = {bytes[2 * i], bytes[2 * i + 1]};
    screen.cursor = {bytes[2 * cell_count], bytes[2 * cell_count + 1]};
    return screen;
}

// One try: a folder, an X server and DOSBox of its own, all gone when it is.
class Session {
public:
    Session(const DosProgram& program, const viewer_test::Files& files_before, const fs::path& screen_copy_program)
        : program_file_(upper(program.name) + ".EXE"), drive_(prepare_drive(program, files_before, screen_copy_program)),
          x_server_(folder_.path() / "xvfb.log"),
          dosbox_({"dosbox", "-conf", write_configuration().string()},
                  Launch{.environment = {{"DISPLAY", x_server_.display()},
                                         {"SDL_VIDEODRIVER", "x11"},  // else a failed display falls back to text
                                         {"SDL_AUDIODRIVER", "dummy"}},
                         .output = folder_.path() / "dosbox.log",
                         .passed_descriptor = std::nullopt}) {}

    // Keys typed before the program runs are lost, so wait until the window's
    // title names it; throws StartFailure if it never does.
    std::string wait_for_program(const std::string& name) {
        const fs::path found = folder_.path() / "window.txt";
        const auto deadline = std::chrono::steady_clock::now() + program_start_timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (dosbox_.poll()) throw StartFailure("DOSBox ended before " + name + " ran:\n" + dosbox_output());
            fs::remove(found);
            const auto status = run_to_end({"xdotool", "search", "--name", "Program: +" + upper(name) + "$"},
                                           x_launch(found), 5s);
            std::string window;
            std::ifstream(found) >> window;
            if (status == 0 && !window.empty()) return window;
            std::this_thread::sleep_for(title_poll_interval);
        }
        throw StartFailure("DOSBox's title never named " + name + ":\n" + dosbox_output());
    }

    void type(const std::string& window, const viewer_test::Script& script) {
        std::vector<std::string> command{"xdotool", "windowfocus", window, "key", "--delay", std::to_string(key_delay_ms)};
        for (const pc::Key key : script.keys()) command.push_back(x_key_name(key));
        const auto timeout = 10s + std::chrono::milliseconds(4 * key_delay_ms * script.keys().size());
        if (run_to_end(command, x_launch(folder_.path() / "xdotool.log"), timeout) != 0) {
            throw std::runtime_error("xdotool could not type the keys:\n" + log_text(folder_.path() / "xdotool.log"));
        }
    }

    DosboxOutcome finish() {
        if (!dosbox_.wait_for_exit(exit_timeout)) {
            throw std::runtime_error("DOSBox still ran " + std::to_string(exit_timeout.count()) +
                                     " s after the last key: the program did not end\n" + dosbox_output());
        }
        if (!fs::exists(drive_ / screen_file_name)) {
            throw std::runtime_error(std::string("the screen copy left no ") + screen_file_name + ":\n" + dosbox_output());
        }
        DosboxOutcome outcome{screen_from(read_whole_file(drive_ / screen_file_name)), {}};
        for (const auto& entry : fs::directory_iterator(drive_)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name == program_file_ || name == screen_copy_name || name == screen_file_name) continue;
            outcome.files[name] = read_whole_file(entry.path());
        }
        return outcome;
    }

private:
    fs::path prepare_drive(const DosProgram& program, const viewer_test::Files& files_before, const fs::path& screen_copy_program) {
        const fs::path drive = folder_.path() / "drive";
        fs::create_directory(drive);
        replace_file(drive / program_file_, program.exe);
        fs::copy_file(screen_copy_program, drive / screen_copy_name);
        for (const auto& [name, bytes] : files_before) replace_file(drive / name, bytes);
        return drive;
    }

    fs::path write_configuration() const {
        const fs::path path = folder_.path() / "dosbox.conf";
        const std::string text = configuration(drive_, program_file_);
        replace_file(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return path;
    }

    Launch x_launch(const fs::path& output) const {
        return Launch{.environment = {{"DISPLAY", x_server_.display()}}, .output = output, .passed_descriptor = std::nullopt};
    }

    std::string dosbox_output() const {
        return "DOSBox on display " + x_server_.display() + ":\n" + log_text(folder_.path() / "dosbox.log") +
               "the X server:\n" + log_text(folder_.path() / "xvfb.log");
    }

    test_support::TemporaryFolder folder_;
    std::string program_file_;
    fs::path drive_;
    XServer x_server_;
    ChildProcess dosbox_;  // declared last: it ends first, before its X server and folder go
};

}  // namespace

DosboxOutcome run_on_dosbox(const DosProgram& program, const viewer_test::Script& script,
                            const viewer_test::Files& files_before, const fs::path& screen_copy_program) {
    std::string failures;
    for (int attempt = 1; attempt <= start_attempts; ++attempt) {
        try {
            Session session(program, files_before, screen_copy_program);
            const std::string window = session.wait_for_program(program.name);
            session.type(window, script);
            return session.finish();
        } catch (const StartFailure& failure) {
            failures += "attempt " + std::to_string(attempt) + ": " + failure.what() + "\n";
        }
    }
    throw std::runtime_error("DOSBox did not start " + program.name + " in " + std::to_string(start_attempts) +
                             " attempts:\n" + failures);
}

std::vector<std::string> missing_tools() {
    std::vector<std::string> missing;
    for (const char* tool : {"dosbox", "Xvfb", "xdotool"}) {
        if (!installed(tool)) missing.emplace_back(tool);
    }
    return missing;
}

}  // namespace dosbox_test
