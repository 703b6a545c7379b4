// SPDX-License-Identifier: MIT
// The document a program carries, read back out of its .EXE file. Any program
// laid out as the image builder lays them out is read, whatever its viewer
// area; anything else is refused with what is wrong.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace image {

// The file is no program laid out as the builder lays them out.
struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text byte for byte as the block stores it, CR LF line ends and codes
// included. Building it again, with the same viewer area, gives the same file.
std::vector<uint8_t> stored_document_text(std::span<const uint8_t> exe_file);

}  // namespace image
