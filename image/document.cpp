#include "image/document.h"

uint8_t text_byte(TextPosition position) {
    return position < text_length() ? document_text()[position] : text_byte_value::cr;
}

TextPosition line_start(int16_t line) {
    const uint16_t length = text_length();
    const uint8_t* entry = document_text() + length + 2 * line;
    const uint16_t address = static_cast<uint16_t>(entry[0] | entry[1] << 8);
    const uint16_t text_start = block_word(block_layout::line_table_address_offset) - length;
    return static_cast<TextPosition>(address - text_start);
}
