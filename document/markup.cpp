// SPDX-License-Identifier: MIT-0
#include "document/markup.h"

#include "services/ascii.h"
#include "services/bios_services.h"

uint8_t current_attribute = text_attribute::light_grey_on_black;

namespace {

constexpr int8_t not_hex = -1;

int8_t hex_value(uint8_t byte) {
    if (ascii::is_digit(static_cast<char>(byte))) return static_cast<int8_t>(byte - '0');
    const uint8_t upper = byte & ~0x20;  // folds a-f onto A-F; no other byte lands in A-F
    if (upper >= 'A' && upper <= 'F') return static_cast<int8_t>(upper - 'A' + 10);
    return not_hex;
}

}  // namespace

bool apply_colour_code(const uint8_t* place) {
    const int8_t high = hex_value(place[0]);
    const int8_t low = hex_value(place[1]);
    if (high == not_hex || low == not_hex) return false;
    current_attribute = static_cast<uint8_t>(high << 4 | low);
    return true;
}

bool is_hex_digit(uint8_t byte) { return hex_value(byte) != not_hex; }

// Even the shortest text, CR LF, holds the two bytes the test reads.
void apply_leading_colour_code() {
    const uint8_t* const text = document_text();
    if (text[0] == text_byte_value::tilde) apply_colour_code(text + 1);
}
