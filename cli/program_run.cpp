// SPDX-License-Identifier: MIT
#include "cli/program_run.h"

#include "image/mz_header.h"
#include "image/viewer_area.h"

#include <algorithm>

namespace cli {

emu::Options emulator_options(std::span<const uint8_t> program) {
    const std::span<const uint8_t> ours = viewer_area::bytes();
    const std::size_t start = image::file_offset(viewer_area::start_address);
    emu::Options options;
    if (program.size() >= start + ours.size() && std::ranges::equal(program.subspan(start, ours.size()), ours)) {
        options.code_end = viewer_area::code_end();
    }
    return options;
}

KeyWaits run_with_keys(std::span<const uint8_t> program, std::span<const pc::Key> keys,
                       const std::filesystem::path& sandbox, ScreensKept kept) {
    pc::Machine machine(sandbox);
    emu::EmulatedPc computer(program, machine, emulator_options(program));
    KeyWaits waits;
    while (computer.run() == emu::Stop::waiting_for_key) {
        if (kept == ScreensKept::last) waits.screens.clear();
        waits.screens.push_back(machine.snapshot());
        if (waits.keys_taken == keys.size()) return waits;
        machine.push_key(keys[waits.keys_taken++]);
    }
    waits.ended = true;
    return waits;
}

}  // namespace cli
