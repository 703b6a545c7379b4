// SPDX-License-Identifier: MIT
// Runs a DOS program under DOSBox on a virtual X server, types a script of
// keys at it, and gives the text screen and cursor it left behind (copied by
// SCRNCOPY.COM after the program ends) and the files it wrote.
#pragma once

#include "platform/pc/pc_machine.h"
#include "tests/support/script_keys.h"
#include "tests/support/viewer_run.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace dosbox_test {

struct DosProgram {
    std::string name;  // the DOS file name without ".EXE"
    std::span<const uint8_t> exe;
};

struct DosboxOutcome {
    pc::ScreenSnapshot screen;
    viewer_test::Files files;  // the drive's files afterwards, but the program and the screen copy's
};

// files_before are put on the drive, beside the program. The script's last
// key must end the program: DOSBox is given a while to exit after it. Throws
// std::runtime_error with DOSBox's own output when the run goes wrong; a
// start that fails before the program runs is tried again.
DosboxOutcome run_on_dosbox(const DosProgram& program, const viewer_test::Script& script,
                            const viewer_test::Files& files_before, const std::filesystem::path& screen_copy_program);

}  // namespace dosbox_test
