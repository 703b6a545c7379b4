// SPDX-License-Identifier: MIT
// Little-endian 16-bit words, as the MZ header, the document block and the
// loaded program store them, and 32-bit ones, as console fonts do, for host
// code. Words need not be aligned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace little_endian {

inline uint16_t word(std::span<const uint8_t> bytes, std::size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline uint32_t dword(std::span<const uint8_t> bytes, std::size_t offset) {
    return word(bytes, offset) | uint32_t{word(bytes, offset + 2)} << 16;
}

inline void put_word(std::span<uint8_t> bytes, std::size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace little_endian
