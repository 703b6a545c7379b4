// SPDX-License-Identifier: MIT
#include "render/base64.h"

#include <string_view>

namespace render {

std::string base64(std::span<const uint8_t> bytes) {
    static constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const uint32_t group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        text += digits[group >> 18 & 0x3F];
        text += digits[group >> 12 & 0x3F];
        text += left > 1 ? digits[group >> 6 & 0x3F] : '=';
        text += left > 2 ? digits[group & 0x3F] : '=';
    }
    return text;
}

}  // namespace render
