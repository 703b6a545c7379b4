// SPDX-License-Identifier: MIT-0
#include "input/field_editor.h"

#include "services/key_codes.h"
#include "services/viewer_values.h"

uint8_t insert_mode = 0;

namespace {

constexpr uint8_t field_attribute = text_attribute::black_on_light_grey;
constexpr uint8_t space = 0x20;

uint8_t* cells_of(uint8_t* field) { return field + 1; }

// A key's row in the editor's table is its action.
#define VIEWER_EDIT_ACTION(action, part, code) action,
enum EditAction : uint8_t { VIEWER_EDIT_KEYS(VIEWER_EDIT_ACTION) typing };
#undef VIEWER_EDIT_ACTION
enum KeyPart : uint8_t { by_character, by_scan };
struct EditKey {
    uint8_t code;
    KeyPart part;
};
#define VIEWER_EDIT_KEY(action, part, code) {part::code, by_##part},
constinit const EditKey edit_keys[typing] = {VIEWER_EDIT_KEYS(VIEWER_EDIT_KEY)};
#undef VIEWER_EDIT_KEY

uint8_t edit_action(KeyCode key) {
    uint8_t row = 0;
    for (; row < typing; ++row) {
        const uint8_t code = edit_keys[row].part == by_scan ? key_scan_code(key) : key_character(key);
        if (code == edit_keys[row].code) break;
    }
    return row;
}

// The state of one edit: the field, its first cell on the screen and the cell
// being edited. Static, as all the viewer's state: it is smaller to reach.
uint8_t* field_in_edit;
ScreenPosition first_cell;
uint8_t edit_position;

void put_cursor() { bios_set_cursor(static_cast<ScreenPosition>(first_cell + edit_position)); }

void redraw() {
    bios_set_cursor(first_cell);
    show_field(field_in_edit);
    put_cursor();
}

// Cells after the edit position and the terminator's NUL move one toward the start.
void delete_at() {
    uint8_t* cells = cells_of(field_in_edit);
    for (uint8_t i = edit_position; i < field_in_edit[0]; ++i) cells[i] = cells[i + 1];
    redraw();
}

// Cells from the edit position move one toward the end; the last cell's byte is lost.
void open_gap() {
    uint8_t* cells = cells_of(field_in_edit);
    for (uint8_t i = field_in_edit[0] - 1; i > edit_position; --i) cells[i] = cells[i - 1];
    redraw();
}

}  // namespace

void show_field(const uint8_t* field) {
    const ScreenPosition first_cell = bios_read_cursor();
    const uint8_t capacity = field[0];
    bios_write_cells(space, field_attribute, capacity);
    for (uint8_t i = 0; i < capacity; ++i) {
        const uint8_t byte = field[1 + i];
        if (byte == 0 || byte == character::enter) break;
        bios_set_cursor(static_cast<ScreenPosition>(first_cell + i));
        bios_write_cells(byte, field_attribute, 1);
    }
    bios_set_cursor(first_cell);
}

void clear_field(uint8_t* field) {
    for (uint8_t i = 0; i < field[0]; ++i) cells_of(field)[i] = 0;
}

KeyCode edit_field(uint8_t* field) {
    field_in_edit = field;
    first_cell = bios_read_cursor();
    edit_position = 0;
    const uint8_t capacity = field[0];
    uint8_t* cells = cells_of(field);
    show_field(field);
    for (;;) {
        const KeyCode key = bios_read_key();
        uint8_t& here = cells[edit_position];
        switch (edit_action(key)) {
        case cancel:
            clear_field(field);
            return key;
        case accept:
            return key;
        case delete_here:
            delete_at();
            break;
        case move_left:
            // Stepping back from past the text's end takes one trailing space off.
            if (edit_position == 0) break;
            if (here == 0 && cells[edit_position - 1] == space) cells[edit_position - 1] = 0;
            --edit_position;
            put_cursor();
            break;
        case move_right:
            // Stepping over an empty cell makes it a space, so typing further on joins the text.
            if (edit_position == capacity) break;
            if (here == 0) here = space;
            ++edit_position;
            put_cursor();
            break;
        case switch_mode:
            insert_mode ^= 1;
            break;
        case home_key:
        case end_key:
            // Both empty the field and go back to the first cell, so that what is
            // typed next is never hidden behind empty cells.
            clear_field(field);
            edit_position = 0;
            redraw();
            break;
        case backspace:
            if (edit_position == 0) break;
            --edit_position;
            put_cursor();
            delete_at();
            break;
        default:
            if (key_character(key) <= viewer_limit::last_control_code ||
                key_character(key) > viewer_limit::last_typed_character || edit_position >= capacity)
                break;
            if (insert_mode) open_gap();
            here = key_character(key);
            bios_write_cells(here, field_attribute, 1);
            ++edit_position;
            put_cursor();
            break;
        }
    }
}
