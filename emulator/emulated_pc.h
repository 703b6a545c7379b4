// SPDX-License-Identifier: MIT
// Runs a real DOS .EXE on an emulated x86 CPU (unicorn) with the simulated PC
// behind its interrupts. Loads the image as DOS does and reports every misstep
// of the program as a Fault.
#pragma once

#include "emulator/emulator_errors.h"
#include "platform/pc/pc_machine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace emu {

// The program's one 64 KB segment lies at program_segment:0000, its prefix
// first; nothing else is mapped, so a stray access fails loudly.
constexpr uint16_t program_segment = 0x1000;

enum class Stop { waiting_for_key, exited };

struct Options {
    // First image address after the viewer's code: writes below it are faults.
    // Unknown for a foreign image; then only the document block is guarded.
    std::optional<uint16_t> code_end{};
    bool count_instructions = false;    // exact, through a code hook: slower
    // Every instruction executed, and every word accessed, must run on an 8086
    // or 8088 as it runs here (emulator/missing_on_8086.h): a fault otherwise.
    // Through a code hook, so slower too.
    bool only_8086 = false;
    uint64_t runaway_blocks = 20'000'000;  // executed blocks allowed between two key reads
};

class EmulatedPc {
public:
    EmulatedPc(std::span<const uint8_t> exe_file, pc::Machine& machine, Options options = {});
    ~EmulatedPc();
    EmulatedPc(const EmulatedPc&) = delete;
    EmulatedPc& operator=(const EmulatedPc&) = delete;

    // Runs until the program waits for a key with the queue empty, or ends.
    Stop run();

    uint16_t deepest_stack() const;   // most bytes ever used below the initial SP
    uint64_t instructions() const;    // executed so far; needs count_instructions

    // Called after each service an int of the program got, with the int's
    // number; a key read that had to wait counts once, when a key came.
    void on_service(std::function<void(uint8_t number)> observer);
    // Called before each instruction the program executes, with its offset in
    // the segment and CX as it stands; needs the code hook that
    // count_instructions or only_8086 installs.
    void on_instruction(std::function<void(uint16_t offset, uint16_t cx)> observer);
    // Called for each read the program makes of image addresses [begin, end),
    // with the first address read; for reports: it slows every read there.
    void watch_reads(uint16_t begin, uint16_t end, std::function<void(uint16_t address, int size)> observer);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace emu
