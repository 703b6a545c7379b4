// SPDX-License-Identifier: MIT
// The MZ loader on any file: it refuses the file with a LoadError, or places
// the image behind the prefix, within the one segment, and touches nothing
// behind it.
#include "emulator/emulator_errors.h"
#include "emulator/mz_loader.h"
#include "image/little_endian.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace {

using fuzz::require;

constexpr uint16_t prefix_segment = 0x1000;
constexpr std::size_t paragraph_size = 16;
constexpr std::size_t header_paragraphs_offset = 0x08;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    static std::array<uint8_t, emu::segment_size> segment;
    segment.fill(0);
    emu::LoadedProgram loaded;
    try {
        loaded = emu::load_mz(file, prefix_segment, segment);
    } catch (const emu::LoadError&) {
        return 0;
    }
    const std::size_t header_size = little_endian::word(file, header_paragraphs_offset) * paragraph_size;
    require(loaded.prefix_segment == prefix_segment, "the prefix lies where it was asked for");
    require(loaded.image_end == emu::prefix_size + file.size() - header_size, "the image is the file behind its header");
    require(std::equal(file.begin() + static_cast<std::ptrdiff_t>(header_size), file.end(),
                       segment.begin() + emu::prefix_size),
            "the image lies behind the prefix");
    require(std::all_of(segment.begin() + loaded.image_end, segment.end(), [](uint8_t byte) { return byte == 0; }),
            "nothing is written behind the image");
    return 0;
}
