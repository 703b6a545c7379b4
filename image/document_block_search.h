// SPDX-License-Identifier: MIT
// Finding the document block in a program's memory, whatever the size of the
// viewer area before it: the block ends the image, and its words say where
// it begins.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace image {

// memory holds the segment from image address 0 up to the image's end. The
// block's last word is the line table's address L; the first address b from
// the viewer area's start whose words text_length, N and L satisfy
// b + 6 + text_length = L and L + 2N = the image's end begins it.
std::optional<uint16_t> find_document_block(std::span<const uint8_t> memory);

}  // namespace image
