// SPDX-License-Identifier: MIT
// A program run on the emulated PC for a tool that wants its screens: the
// keys of a script given one at a time, each when the program waits for one.
// The program runs in a process of its own (cli/program_process.h).
#pragma once

#include "emulator/emulated_pc.h"
#include "platform/pc/pc_machine.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace cli {

// Writes into our own viewer's code are faults; a foreign viewer's extent is
// unknown, so there only the document block is guarded.
emu::Options emulator_options(std::span<const uint8_t> program);

struct KeyWaits {
    std::optional<pc::ScreenSnapshot> last_screen;  // at the last key wait, if any
    std::size_t keys_taken = 0;
    bool ended = false;  // the program ended, at a key or by itself
};

// Called with the screen of each key wait, in order, as the run comes to it.
using KeyWaitObserver = std::function<void(const pc::ScreenSnapshot& screen)>;

// Runs until the program waits for a key that the script no longer has, or
// ends. Its DOS files are those of sandbox; the emulated PC's options are
// emulator_options' unless given. Throws emu::LoadError, emu::Fault and
// cli::EmulatorFailure, and what each_wait throws.
KeyWaits run_with_keys(std::span<const uint8_t> program, std::span<const pc::Key> keys,
                       const std::filesystem::path& sandbox, const KeyWaitObserver& each_wait = {},
                       const std::optional<emu::Options>& options = std::nullopt);

// What is said against the program's file of a run's failure, from inside a
// catch of everything: the program could not be loaded, failed, or the
// emulator failed on it. Anything else is thrown again.
std::string run_failure_message(const std::exception_ptr& failure);

}  // namespace cli
