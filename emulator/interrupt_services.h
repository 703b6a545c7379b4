// SPDX-License-Identifier: MIT
// The BIOS and DOS services behind the program's int instructions: decodes the
// registers, calls the simulated PC, and sets the result registers as the real
// services do. Anything the viewer does not use is a fault.
#pragma once

#include "emulator/mz_loader.h"
#include "platform/pc/pc_machine.h"

#include <cstdint>
#include <span>

namespace emu {

// The registers a service reads or sets.
struct ServiceRegisters {
    uint16_t ax, bx, cx, dx;
    uint16_t ds;
    uint16_t cs, ip;  // ip points past the int instruction
    bool carry;
};

// The program's segment as the host sees it.
struct ProgramSegment {
    std::span<const uint8_t, segment_size> bytes;
    uint16_t segment;  // the prefix's

    // The bytes from segment:offset to the end of that segment, as far as they
    // lie in this one; empty when segment:offset lies outside it.
    std::span<const uint8_t> from(uint16_t segment, uint16_t offset) const;
};

enum class ServiceResult {
    done,
    key_read,
    waiting_for_key,  // ip is set back onto the int, to run it again
    exited,
};

ServiceResult serve_interrupt(uint8_t number, ServiceRegisters& registers, const ProgramSegment& memory,
                              pc::Machine& machine);

}  // namespace emu
