// SPDX-License-Identifier: MIT
// Which instructions an 8086 or 8088 lacks, told by their bytes: the emulated
// CPU runs a 386's instruction set, and on the first PCs those bytes mean
// something else or nothing. The emulated PC checks every instruction a
// program executes with this rule, and the viewer area's checks every
// instruction of the linked viewer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace emu {

// What of the instruction whose bytes begin `code` an 8086 lacks, or does
// otherwise, or nothing when it runs alike there. `cl` is CL as the
// instruction runs, for the shifts and rotates by CL; a check of code that is
// not running passes none.
std::optional<std::string> missing_on_8086(std::span<const uint8_t> code, std::optional<uint8_t> cl = std::nullopt);

// Whether the rule needs CL to judge the instruction at `code`.
bool shifts_by_cl(std::span<const uint8_t> code);

}  // namespace emu
