// SPDX-License-Identifier: MIT
// The 64-byte MZ header of a program whose image runs in one 64 KB segment at
// prefix:0x0100, with CS and SS pointing back at the prefix and SP = 0xFFFE.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace image {

constexpr std::size_t mz_header_size = 64;
constexpr uint16_t image_load_address = 0x0100;  // behind the 256-byte program segment prefix

// Where an image address lies in the file: the image follows the header there.
constexpr std::size_t file_offset(uint16_t image_address) {
    return std::size_t{image_address} - image_load_address + mz_header_size;
}

// Only the three words that follow from the image size differ between programs:
// bytes in the last page, pages, and minimum extra paragraphs.
std::array<uint8_t, mz_header_size> mz_header(std::size_t image_size);

}  // namespace image
