// SPDX-License-Identifier: MIT
// A program run on the emulated PC in a process of its own, so that nothing
// it does can take the tool down with it: a fault of the emulator's own (an
// abort, a crash) ends only that process, and the tool says what happened.
// The process tells each key wait with its screen, the program's end or
// failure, and what came of the program's files as it changes; the tool gives
// it the keys.
#pragma once

#include "emulator/emulated_pc.h"
#include "host/signal_cleanup.h"
#include "platform/pc/pc_machine.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// The emulator failed on the program, or its process ended without a word:
// nothing the program can be told of.
struct EmulatorFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ProgramStop {
    enum class Kind { waiting_for_key, ended };
    Kind kind;
    pc::ScreenSnapshot screen;  // at the key wait, or the program's last
};

// What came of the program's files, as the process last told it.
struct FilesReport {
    std::vector<std::string> lines;  // as pc::DosFiles::report() gives them
    bool kept_an_existing_file = false;
};

class ProgramProcess {
public:
    // Starts the program with its DOS files in sandbox, as policy has them,
    // on an emulated PC with these options.
    ProgramProcess(std::span<const uint8_t> program, const std::filesystem::path& sandbox, pc::FolderPolicy policy,
                   const emu::Options& options);
    ~ProgramProcess();  // stops it
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Readable when the process has news, for a poll beside other input.
    int descriptor() const { return socket_; }

    // Takes the process's next message, waiting for it: a stop, or nothing
    // when it told of the files. Throws emu::LoadError and emu::Fault (its
    // emu::Runaway too) as the emulated PC does, and EmulatorFailure.
    std::optional<ProgramStop> next_message();
    // Waits for the next stop, taking the news of the files on the way.
    ProgramStop next_stop();

    // The key for the program that waits for one.
    void press(pc::Key key);

    // Ends the process if it still runs, at once when the program runs (a
    // program that never waits would never see its keys end), and takes what
    // it told before it ended: files() is then the last word.
    void stop();

    const FilesReport& files() const { return files_; }

private:
    [[noreturn]] void failed();
    static void end_on_signal(const void* self);

    int socket_ = -1;
    int messages_ = -1;  // what the process wrote on its stderr
    pid_t child_ = -1;
    bool waiting_ = false;  // the program waits for a key: the process reads
    bool over_ = false;     // the process has told its last
    FilesReport files_;
    std::size_t named_lines_ = 0;  // of files_.lines, the outcomes named, which stay
    std::optional<host::SignalCleanup> ended_on_signal_;
};

}  // namespace cli
