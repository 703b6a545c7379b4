// SPDX-License-Identifier: MIT-0
#include "commands/go_to_line.h"

#include "commands/status_prompt.h"
#include "input/field_editor.h"
#include "services/ascii.h"
#include "services/key_codes.h"
#include "services/viewer_values.h"

namespace {

constexpr uint8_t number_cells = viewer_limit::line_number_cells;
constinit InputField<number_cells> line_number_field;

// For each cell and phase, what each kind of byte does (go_to_line.h).
#define VIEWER_ENUMERATOR(name, value) name = value,
enum CellKind : uint8_t { VIEWER_CELL_KINDS(VIEWER_ENUMERATOR) cell_kinds };
enum Phase : uint8_t { leading_spaces, digits, phases };
enum Step : uint8_t { VIEWER_NUMBER_STEPS(VIEWER_ENUMERATOR) };
#undef VIEWER_ENUMERATOR
#define VIEWER_NUMBER_CELL(s, n, d, o, digit_s, digit_n, digit_d, digit_o) \
    {{s, n, d, o}, {digit_s, digit_n, digit_d, digit_o}},
constinit const Step number_grammar[number_cells][phases][cell_kinds] = {VIEWER_NUMBER_GRAMMAR(VIEWER_NUMBER_CELL)};
#undef VIEWER_NUMBER_CELL

constexpr int16_t no_number = -1;

CellKind kind_of(uint8_t byte) {
    if (byte == ' ') return space_cell;
    if (byte == 0) return empty_cell;
    if (ascii::is_digit(static_cast<char>(byte))) return digit_cell;
    return other_cell;
}

int16_t read_number(const uint8_t* cells) {
    int16_t number = 0;
    uint8_t phase = leading_spaces;
    for (uint8_t i = 0; i < number_cells; ++i) {
        const uint8_t byte = cells[i];
        switch (number_grammar[i][phase][kind_of(byte)]) {
        case skip_space:
            break;
        case append_digit:
            number = static_cast<int16_t>(number * 10 + (byte - '0'));
            phase = digits;
            break;
        case accept:
            return number;
        case reject:
            return no_number;
        }
    }
    return number;
}

}  // namespace

RedrawLevel go_to_line() {
    show_status_prompt(viewer_text::line_number_label, screen::line_number_field_column);
    if (key_character(edit_field(line_number_field)) != character::enter) return full_redraw;
    if (line_number_field.chars[0] == 0) return full_redraw;
    const int16_t number = read_number(line_number_field.chars);
    // No clamp: the line asked for comes to the top even near the end.
    if (number == no_number || number > line_entry_count()) return full_redraw;
    top_line = number > 0 ? static_cast<int16_t>(number - 1) : 0;
    return full_redraw;
}
