// SPDX-License-Identifier: MIT
// A screen picture as a PNG file: 4-bit colour-mapped with the VGA palette,
// so a text screen takes a few kilobytes.
#pragma once

#include "render/text_screen_raster.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace render {

struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<uint8_t> png_file(const IndexedImage& image);

}  // namespace render
