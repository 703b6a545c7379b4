// SPDX-License-Identifier: MIT
// A DOS program run in DOSBox: a fresh folder of its own mounted as C:, the
// program copied in and started by the autoexec, DOSBox ended when the
// program and the commands after it are done. The window shows on a virtual
// X server of the session's own, where keys are typed and screenshots taken,
// or on the user's display.
#pragma once

#include "host/temporary_folder.h"
#include "dosbox/child_process.h"
#include "dosbox/start_failure.h"
#include "dosbox/x_server.h"
#include "platform/pc/pc_machine.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dosbox {

enum class Display {
    own_virtual_server,  // Xvfb, for typed keys and screenshots
    environment,         // the display DISPLAY names, for a person
};

struct DosboxSetup {
    std::string program_name;  // the DOS file name without ".EXE", as DOSBox's title shows it
    std::span<const uint8_t> exe;
    host::FolderFiles files_before;  // on the drive beside the program
    std::vector<std::string> after_program;  // DOS commands run after it, before DOSBox exits
};

class Session {
public:
    // Throws StartFailure when the X server does not start, std::runtime_error
    // when DOSBox cannot be started at all.
    Session(const DosboxSetup& setup, Display display);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Keys typed before the program runs are lost, so this waits until the
    // window's title names the program; throws StartFailure if it never does.
    void wait_for_program();

    // On the window the title named. Throws NoXKey before typing anything if
    // a key has no X key.
    void type(std::span<const pc::Key> keys);

    // DOSBox's own picture of the screen (its Ctrl+F5), once the screen has
    // settled: a picture alike to one before it. A screen that blinks (its
    // cursor, or text with attribute bit 7) comes back to a phase it showed.
    std::vector<uint8_t> settled_screenshot();

    // DOSBox's wait status once it has ended, or nothing if it still runs
    // after timeout; without a timeout as long as it takes.
    std::optional<int> wait_for_exit(std::optional<std::chrono::milliseconds> timeout);

    host::FolderFiles drive_files() const;
    const std::string& program_file() const { return program_file_; }  // "NAME.EXE"
    std::string output() const;  // the ends of DOSBox's and the X server's logs, for a message

private:
    host::TemporaryFolder folder_;
    std::string program_name_;
    std::string program_file_;
    std::filesystem::path drive_;
    std::filesystem::path captures_;
    std::optional<XServer> x_server_;
    std::string display_;
    std::string window_;
    std::unique_ptr<ChildProcess> dosbox_;  // ends first, before its X server and folder go
};

// Runs attempt (which makes a Session) up to three times while DOSBox does
// not get as far as running the program; what attempt gives, or
// std::runtime_error with every failure.
template <typename Attempt>
auto with_start_retries(std::string_view program_name, Attempt attempt) -> decltype(attempt()) {
    constexpr int attempts = 3;
    std::string failures;
    for (int number = 1; number <= attempts; ++number) {
        try {
            return attempt();
        } catch (const StartFailure& failure) {
            failures += "attempt " + std::to_string(number) + ": " + failure.what() + "\n";
        }
    }
    throw std::runtime_error("DOSBox did not start " + std::string(program_name) + " in " + std::to_string(attempts) +
                             " attempts:\n" + failures);
}

// The programs a run on this display needs that are not installed.
std::vector<std::string> missing_tools(Display display);

// A DOS name (8 characters at most, upper case) for a host file's name.
std::string dos_program_name(const std::filesystem::path& file);

}  // namespace dosbox
