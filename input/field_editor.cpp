#include "input/field_editor.h"

#include "display/key_codes.h"

uint8_t insert_mode = 0;

namespace {

constexpr uint8_t field_attribute = 0x70;  // black on light grey
constexpr uint8_t space = 0x20;
constexpr int8_t last_control_code = 0x1B;  // typed characters lie above it, as signed bytes

uint8_t* cells_of(uint8_t* field) { return field + 1; }

// The editor's keys, tested in this order; rows past the table type or drop the key.
enum EditAction : uint8_t { cancel, accept, delete_here, move_left, move_right, switch_mode, empty_all, backspace };
enum KeyPart : uint8_t { by_character, by_scan_code };
struct EditKey {
    uint8_t code;
    KeyPart part;
    EditAction action;
};
constexpr uint8_t edit_key_count = 9;
constinit const EditKey edit_keys[edit_key_count] = {
    {character::escape, by_character, cancel},   {character::enter, by_character, accept},
    {scan::del, by_scan_code, delete_here},       {scan::left, by_scan_code, move_left},
    {scan::right, by_scan_code, move_right},      {scan::insert, by_scan_code, switch_mode},
    {scan::home, by_scan_code, empty_all},        {scan::end, by_scan_code, empty_all},
    {character::backspace, by_character, backspace},
};
constexpr uint8_t typing = edit_key_count;

uint8_t edit_action(KeyCode key) {
    for (uint8_t row = 0; row < edit_key_count; ++row) {
        const EditKey& entry = edit_keys[row];
        const uint8_t code = entry.part == by_scan_code ? key_scan_code(key) : key_character(key);
        if (code == entry.code) return entry.action;
    }
    return typing;
}

// The state of one edit: the first cell on the screen and the cell being edited.
struct Edit {
    uint8_t* field;
    ScreenPosition first_cell;
    uint8_t position;
};

void put_cursor(const Edit& edit) { bios_set_cursor(static_cast<ScreenPosition>(edit.first_cell + edit.position)); }

void redraw(const Edit& edit) {
    bios_set_cursor(edit.first_cell);
    show_field(edit.field);
    put_cursor(edit);
}

// Cells after the edit position and the terminator's NUL move one toward the start.
void delete_at(const Edit& edit) {
    uint8_t* cells = cells_of(edit.field);
    for (uint8_t i = edit.position; i < edit.field[0]; ++i) cells[i] = cells[i + 1];
    redraw(edit);
}

// Cells from the edit position move one toward the end; the last cell's byte is lost.
void open_gap(const Edit& edit) {
    uint8_t* cells = cells_of(edit.field);
    for (uint8_t i = edit.field[0] - 1; i > edit.position; --i) cells[i] = cells[i - 1];
    redraw(edit);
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
    Edit edit{field, bios_read_cursor(), 0};
    const uint8_t capacity = field[0];
    uint8_t* cells = cells_of(field);
    show_field(field);
    for (;;) {
        const KeyCode key = bios_read_key();
        uint8_t& here = cells[edit.position];
        switch (edit_action(key)) {
        case cancel:
            clear_field(field);
            return key;
        case accept:
            return key;
        case delete_here:
            delete_at(edit);
            break;
        case move_left:
            // Stepping back from past the text's end takes one trailing space off.
            if (edit.position == 0) break;
            if (here == 0 && cells[edit.position - 1] == space) cells[edit.position - 1] = 0;
            --edit.position;
            put_cursor(edit);
            break;
        case move_right:
            // Stepping over an empty cell makes it a space, so typing further on joins the text.
            if (edit.position == capacity) break;
            if (here == 0) here = space;
            ++edit.position;
            put_cursor(edit);
            break;
        case switch_mode:
            insert_mode ^= 1;
            break;
        case empty_all:
            // Back to the first cell, so that what is typed next is never hidden behind empty cells.
            clear_field(field);
            edit.position = 0;
            redraw(edit);
            break;
        case backspace:
            if (edit.position == 0) break;
            --edit.position;
            put_cursor(edit);
            delete_at(edit);
            break;
        default:
            if (static_cast<int8_t>(key_character(key)) <= last_control_code || edit.position >= capacity) break;
            if (insert_mode) open_gap(edit);
            here = key_character(key);
            bios_write_cells(here, field_attribute, 1);
            ++edit.position;
            put_cursor(edit);
            break;
        }
    }
}
