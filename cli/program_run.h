// SPDX-License-Identifier: MIT
// A program run on the emulated PC for a tool that wants its screens: the
// keys of a script given one at a time, each when the program waits for one.
#pragma once

#include "emulator/emulated_pc.h"
#include "platform/pc/pc_machine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace cli {

// Writes into our own viewer's code are faults; a foreign viewer's extent is
// unknown, so there only the document block is guarded.
emu::Options emulator_options(std::span<const uint8_t> program);

// Which screens a run keeps: a script of a million keys would keep gigabytes
// if every key wait's were kept when only the last is asked for.
enum class ScreensKept { last, every };

struct KeyWaits {
    std::vector<pc::ScreenSnapshot> screens;  // the screen at each key wait kept, in order
    std::size_t keys_taken = 0;
    bool ended = false;  // the program ended, at a key or by itself
};

// Runs until the program waits for a key that the script no longer has, or
// ends. Its DOS files are those of sandbox. Throws emu::LoadError or emu::Fault.
KeyWaits run_with_keys(std::span<const uint8_t> program, std::span<const pc::Key> keys,
                       const std::filesystem::path& sandbox, ScreensKept kept = ScreensKept::last);

}  // namespace cli
