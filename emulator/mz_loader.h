// SPDX-License-Identifier: MIT
// Loads an MZ executable as DOS does: a program segment prefix, the load image
// behind it at offset 0x0100, and the start registers from the header.
#pragma once

#include <cstdint>
#include <span>

namespace emu {

constexpr uint32_t segment_size = 0x10000;
constexpr uint16_t prefix_size = 0x0100;  // the program segment prefix, before the image

// The registers as DOS hands them to the program (DS and ES hold the prefix's
// segment), and where the load image ends.
struct LoadedProgram {
    uint16_t prefix_segment;
    uint16_t cs, ip, ss, sp;
    uint16_t image_end;  // first image address behind the load image
};

// Checks the file and places it in segment, the 64 KB from prefix_segment:0000,
// which the caller hands over zero-filled. Throws LoadError for a file that is
// no valid MZ image or does not fit that one segment.
LoadedProgram load_mz(std::span<const uint8_t> file, uint16_t prefix_segment,
                      std::span<uint8_t, segment_size> segment);

}  // namespace emu
