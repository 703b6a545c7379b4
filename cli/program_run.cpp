// SPDX-License-Identifier: MIT
#include "cli/program_run.h"

#include "cli/program_process.h"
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
                       const std::filesystem::path& sandbox, const KeyWaitObserver& each_wait,
                       const std::optional<emu::Options>& options) {
    ProgramProcess process(program, sandbox, pc::FolderPolicy::plain, options ? *options : emulator_options(program));
    KeyWaits waits;
    for (ProgramStop stop = process.next_stop(); stop.kind == ProgramStop::Kind::waiting_for_key;
         stop = process.next_stop()) {
        waits.last_screen = stop.screen;
        if (each_wait) each_wait(stop.screen);
        if (waits.keys_taken == keys.size()) return waits;
        process.press(keys[waits.keys_taken++]);
    }
    waits.ended = true;
    return waits;
}

std::string run_failure_message(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const emu::LoadError& error) {
        return std::string("not a program that can run: ") + error.what();
    } catch (const emu::Fault& error) {
        return std::string("the program failed: ") + error.what();
    } catch (const EmulatorFailure& error) {
        return error.what();
    }
}

}  // namespace cli
