// SPDX-License-Identifier: MIT
#include "text/utf8.h"

#include <algorithm>
#include <iterator>

namespace text {
namespace {

constexpr char32_t last_code_point = 0x10FFFF;
constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t last_surrogate = 0xDFFF;

// A sequence's length, its lead byte's value bits, and the smallest character
// it may carry (anything smaller is overlong).
struct SequenceForm {
    uint8_t lead_mask;
    uint8_t lead_bits;
    std::size_t length;
    char32_t smallest;
};

constexpr SequenceForm forms[] = {
    {0x80, 0x00, 1, 0x00},
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

constexpr std::size_t longest_sequence = 4;
constexpr uint8_t byte_order_mark[] = {0xEF, 0xBB, 0xBF};

constexpr bool is_continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::optional<DecodedCharacter> decode_utf8(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    for (const SequenceForm& form : forms) {
        if ((bytes[0] & form.lead_mask) != form.lead_bits) continue;
        if (bytes.size() < form.length) return std::nullopt;
        char32_t character = bytes[0] & static_cast<uint8_t>(~form.lead_mask);
        for (std::size_t i = 1; i < form.length; ++i) {
            if (!is_continuation(bytes[i])) return std::nullopt;
            character = character << 6 | (bytes[i] & 0x3F);
        }
        if (character < form.smallest || character > last_code_point ||
            (character >= first_surrogate && character <= last_surrogate))
            return std::nullopt;
        return DecodedCharacter{character, form.length};
    }
    return std::nullopt;  // a continuation byte, or 0xF8 and above
}

bool is_valid_utf8(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto decoded = decode_utf8(bytes);
        if (!decoded) return false;
        bytes = bytes.subspan(decoded->length);
    }
    return true;
}

std::optional<char32_t> first_character(std::string_view utf8) {
    const auto decoded = decode_utf8(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
    if (!decoded) return std::nullopt;
    return decoded->character;
}

std::optional<char32_t> last_character(std::string_view utf8) {
    // Back over the continuation bytes to the lead byte, one sequence at most.
    std::size_t start = utf8.size();
    do {
        if (start == 0) return std::nullopt;
        --start;
    } while (is_continuation(static_cast<uint8_t>(utf8[start])) && utf8.size() - start < longest_sequence);
    const auto decoded = decode_utf8(std::span(reinterpret_cast<const uint8_t*>(utf8.data()) + start, utf8.size() - start));
    if (!decoded || start + decoded->length != utf8.size()) return std::nullopt;
    return decoded->character;
}

void append_utf8(std::string& out, char32_t character) {
    const auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | character >> 6);
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | character >> 12);
        put(0x80 | (character >> 6 & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | character >> 18);
        put(0x80 | (character >> 12 & 0x3F));
        put(0x80 | (character >> 6 & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

std::span<const uint8_t> without_byte_order_mark(std::span<const uint8_t> file) {
    const bool marked = file.size() >= std::size(byte_order_mark) &&
                        std::ranges::equal(file.first(std::size(byte_order_mark)), byte_order_mark);
    return marked ? file.subspan(std::size(byte_order_mark)) : file;
}

}  // namespace text
