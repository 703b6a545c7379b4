// SPDX-License-Identifier: MIT-0
// The one-line editor every prompt reads its answer with. It edits an input
// field in place, shown in reverse video from where the caller left the cursor.
#pragma once

// The editor's keys, tested in this order: each row's action, the part of the
// key that tells it (its character code or its scan code) and that code's
// name in services/key_codes.h. Keys past the table are typed or dropped.
#define VIEWER_EDIT_KEYS(X)              \
    X(cancel, character, escape)         \
    X(accept, character, enter)          \
    X(delete_here, scan, del)            \
    X(move_left, scan, left)             \
    X(move_right, scan, right)           \
    X(switch_mode, scan, insert)         \
    X(home_key, scan, home)              \
    X(end_key, scan, end)                \
    X(backspace, character, backspace)

#ifndef __ASSEMBLER__
#include <stdint.h>

#include "services/bios_services.h"

// An input field's bytes: its capacity, that many cells (NUL is an empty cell)
// and a NUL terminator, so that even a full field's text ends in NUL.
template <uint8_t Capacity>
struct InputField {
    uint8_t capacity = Capacity;
    uint8_t chars[Capacity] = {};
    uint8_t terminator = 0;
};

// Shared by all fields and kept for the whole run: 0 overwrite, 1 insert.
extern uint8_t insert_mode;

// The editor works on any field through its first byte, the capacity.
KeyCode edit_field(uint8_t* field);
void show_field(const uint8_t* field);
void clear_field(uint8_t* field);

// Edits until Enter or Esc and gives the key that ended it; after Esc the
// field is empty.
template <uint8_t Capacity>
KeyCode edit_field(InputField<Capacity>& field) {
    return edit_field(&field.capacity);
}
#endif
