// SPDX-License-Identifier: MIT
// Bytes as base64 text (RFC 4648, with padding), for files a page carries
// inside itself: a font, a program, a document.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace render {

std::string base64(std::span<const uint8_t> bytes);

}  // namespace render
