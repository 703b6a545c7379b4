// SPDX-License-Identifier: MIT
#include "dosbox/dosbox_session.h"

#include "host/file_io.h"
#include "dosbox/x_key_names.h"
#include "services/ascii.h"
#include "services/dos_names.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

namespace dosbox {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto program_start_timeout = 20s;
constexpr auto title_poll_interval = 20ms;
constexpr auto xdotool_timeout = 5s;
// Between two keys: the BIOS buffer holds 15 keys, and a key that makes the
// viewer redraw the whole screen must not let the next ones pile up past it.
constexpr int key_delay_ms = 25;
// A screenshot: how long DOSBox may take to write it, and how often the
// screen is shot again until it has settled.
constexpr auto capture_timeout = 5s;
constexpr auto capture_poll_interval = 10ms;
constexpr auto settle_interval = 200ms;
constexpr std::size_t most_screenshots = 15;
constexpr std::size_t log_kept = 2000;

std::string upper(std::string_view name) {
    std::string result(name);
    std::ranges::transform(result, result.begin(), ascii::upper);
    return result;
}

std::string configuration(const fs::path& drive, const fs::path& captures, const std::string& program_file,
                          const std::vector<std::string>& after_program) {
    std::ostringstream text;
    // Scan codes and no keyboard layout: DOSBox reports the keys of the US
    // PC keyboard, as the emulated PC's keys are. A VGA of its own draws text
    // in 9-pixel cells, as a VGA card does. @echo off keeps the shell from
    // writing over the screen the program leaves.
    text << "[sdl]\nfullscreen=false\noutput=surface\nusescancodes=true\nautolock=false\n"
            "waitonerror=false\npriority=normal,normal\n"
            "[dosbox]\nmachine=vgaonly\ncaptures="
         << captures.string()
         << "\n"
            "[cpu]\ncore=auto\ncycles=max\n"
            "[mixer]\nnosound=true\n"
            "[speaker]\npcspeaker=false\ntandy=off\n"
            "[sblaster]\nsbtype=none\n"
            "[gus]\ngus=false\n"
            "[midi]\nmpu401=none\nmididevice=none\n"
            "[dos]\nkeyboardlayout=none\n"
            "[autoexec]\n@echo off\n"
         << "mount c \"" << drive.string() << "\"\nc:\n"
         << program_file << "\n";
    for (const std::string& command : after_program) text << command << "\n";
    text << "exit\n";
    return text.str();
}

// The end of a log: the X server's begins with a line for every display it found taken.
std::string log_text(const fs::path& log) {
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string whole = text.str();
    return whole.size() <= log_kept ? whole : "..." + whole.substr(whole.size() - log_kept);
}

std::span<const uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

Session::Session(const DosboxSetup& setup, Display display)
    : program_name_(upper(setup.program_name)), program_file_(program_name_ + ".EXE"),
      drive_(folder_.path() / "drive"), captures_(folder_.path() / "captures") {
    fs::create_directory(drive_);
    fs::create_directory(captures_);
    host::replace_file(drive_ / program_file_, setup.exe);
    for (const auto& [name, bytes] : setup.files_before) host::replace_file(drive_ / name, bytes);
    const fs::path configuration_file = folder_.path() / "dosbox.conf";
    host::replace_file(configuration_file, bytes_of(configuration(drive_, captures_, program_file_, setup.after_program)));

    if (display == Display::own_virtual_server) {
        x_server_.emplace(folder_.path() / "xvfb.log");
        display_ = x_server_->display();
    } else {
        const char* environment_display = std::getenv("DISPLAY");
        display_ = environment_display ? environment_display : "";
    }
    dosbox_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dosbox", "-conf", configuration_file.string()},
        Launch{.environment = {{"DISPLAY", display_},
                               {"SDL_VIDEODRIVER", "x11"},  // else a failed display falls back to text
                               {"SDL_AUDIODRIVER", "dummy"}},
               .output = folder_.path() / "dosbox.log",
               .passed_descriptor = std::nullopt});
}

void Session::wait_for_program() {
    const fs::path found = folder_.path() / "window.txt";
    const Launch launch{.environment = {{"DISPLAY", display_}}, .output = found, .passed_descriptor = std::nullopt};
    const auto deadline = std::chrono::steady_clock::now() + program_start_timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (dosbox_->poll()) throw StartFailure("DOSBox ended before " + program_name_ + " ran:\n" + output());
        fs::remove(found);
        const auto status = run_to_end({"xdotool", "search", "--name", "Program: +" + program_name_ + "$"}, launch,
                                       xdotool_timeout);
        std::ifstream(found) >> window_;
        if (status == 0 && !window_.empty()) return;
        std::this_thread::sleep_for(title_poll_interval);
    }
    throw StartFailure("DOSBox's title never named " + program_name_ + ":\n" + output());
}

void Session::type(std::span<const pc::Key> keys) {
    std::vector<std::string> command{"xdotool", "windowfocus", window_, "key", "--delay", std::to_string(key_delay_ms)};
    for (const pc::Key key : keys) command.push_back(x_key_name(key));
    if (keys.empty()) return;
    const fs::path log = folder_.path() / "xdotool.log";
    const auto timeout = 10s + std::chrono::milliseconds(4 * key_delay_ms * keys.size());
    if (run_to_end(command, {.environment = {{"DISPLAY", display_}}, .output = log, .passed_descriptor = std::nullopt},
                   timeout) != 0)
        throw std::runtime_error("xdotool could not type the keys:\n" + log_text(log));
}

std::vector<uint8_t> Session::settled_screenshot() {
    const fs::path log = folder_.path() / "xdotool.log";
    const auto pictures = [&] {
        std::set<fs::path> found;
        for (const auto& entry : fs::directory_iterator(captures_)) found.insert(entry.path());
        return found;
    };
    const auto shoot = [&] {
        const std::set<fs::path> before = pictures();
        if (run_to_end({"xdotool", "windowfocus", window_, "key", "ctrl+F5"},
                       {.environment = {{"DISPLAY", display_}}, .output = log, .passed_descriptor = std::nullopt},
                       xdotool_timeout) != 0)
            throw std::runtime_error("xdotool could not ask DOSBox for a screenshot:\n" + log_text(log));
        // The new picture is written whole once its size holds still.
        const auto deadline = std::chrono::steady_clock::now() + capture_timeout;
        std::uintmax_t size = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(capture_poll_interval);
            std::vector<fs::path> added;
            std::ranges::set_difference(pictures(), before, std::back_inserter(added));
            if (added.empty()) continue;
            const std::uintmax_t now = fs::file_size(added.front());
            if (now > 0 && now == size) return host::read_whole_file(added.front());
            size = now;
        }
        throw std::runtime_error("DOSBox wrote no screenshot in time:\n" + output());
    };
    // The keys typed last are given time to reach the program before the first picture.
    std::this_thread::sleep_for(settle_interval);
    std::vector<std::vector<uint8_t>> shots{shoot()};
    while (shots.size() < most_screenshots) {
        std::this_thread::sleep_for(settle_interval);
        std::vector<uint8_t> next = shoot();
        if (std::ranges::find(shots, next) != shots.end()) return next;
        shots.push_back(std::move(next));
    }
    return shots.back();
}

std::optional<int> Session::wait_for_exit(std::optional<std::chrono::milliseconds> timeout) {
    if (!timeout) return dosbox_->wait();
    return dosbox_->wait_for_exit(*timeout);
}

host::FolderFiles Session::drive_files() const { return host::folder_files(drive_); }

std::string Session::output() const {
    std::string text = "DOSBox on display " + display_ + ":\n" + log_text(folder_.path() / "dosbox.log");
    if (x_server_) text += "the X server:\n" + log_text(folder_.path() / "xvfb.log");
    return text;
}

std::vector<std::string> missing_tools(Display display) {
    std::vector<std::string> tools{"dosbox"};
    if (display == Display::own_virtual_server) tools.insert(tools.end(), {"Xvfb", "xdotool"});
    std::vector<std::string> missing;
    for (const std::string& tool : tools) {
        if (!installed(tool)) missing.push_back(tool);
    }
    return missing;
}

std::string dos_program_name(const fs::path& file) {
    std::string name;
    for (const char character : upper(file.stem().string())) {
        if (name.size() == pc::base_length) break;
        const bool kept = ascii::is_upper(character) || ascii::is_digit(character) ||
                          character == '_' || character == '-';
        name += kept ? character : '_';
    }
    return name.empty() ? "PROGRAM" : name;
}

}  // namespace dosbox
