/* SPDX-License-Identifier: MIT-0 */
// Every static item of the viewer, in the order the image keeps them, each at
// the value it starts from: the texts, the input fields and the view, then
// the tables the code reads, then the few places the code keeps its work in.
// The texts, keys, sizes and tables come from the headers the C++ core makes
// its own from.
#include "platform/dos/viewer.h"

// An input field: its capacity, that many empty cells and the NUL terminator.
        .macro input_field name, cells
        .globl \name
        .type \name, @object
\name:  .byte \cells
        .fill \cells + 1, 1, 0
        .size \name, . - \name
        .endm

// A named item of the data, with its size.
        .macro item name
        .globl \name
        .type \name, @object
\name:
        .endm
        .macro end_item name
        .size \name, . - \name
        .endm

        .data
        item print_prompt               // for DOS display string: ends at its "$"
        .ascii VIEWER_PRINT_PROMPT
        end_item print_prompt

        input_field file_name_field, file_name_cells

        item current_attribute
        .byte light_grey_on_black
        end_item current_attribute

        item status_line                // its Row and Col digits are written before each draw
        .ascii VIEWER_STATUS_TEXT
        end_item status_line

        item command_keys               // each command's scan code, at its number
#define VIEWER_COMMAND_KEY_BYTE(command, key) .byte scan_##key;
        VIEWER_COMMANDS(VIEWER_COMMAND_KEY_BYTE)
        end_item command_keys

        item banner                     // the notice between blank NUL cells
        .fill notice_column, 1, 0
        .ascii VIEWER_NOTICE
        .fill columns - (. - banner), 1, 0
        end_item banner

        item search_length
        .word 0
        end_item search_length

        input_field search_field, search_cells

        item line_number_label
        .asciz VIEWER_LINE_NUMBER_LABEL
        end_item line_number_label

        input_field line_number_field, line_number_cells

        item find_label
        .asciz VIEWER_FIND_LABEL
        end_item find_label

        item top_line                   // the view: the line on row 1
        .word 0
        end_item top_line

        item column_offset              // and the raw bytes skipped at each line's start
        .word 0
        end_item column_offset

        item draw_row
        .word 0
        end_item draw_row

        item insert_mode                // 0 overwrite, 1 insert, for every field
        .byte 0
        end_item insert_mode

        item command_entries            // the commands by number; F1 to F10 last
#define VIEWER_COMMAND_ENTRY(command, key) .word command;
        VIEWER_COMMANDS(VIEWER_COMMAND_ENTRY)
        .word jump_to_anchor
        end_item command_entries

        item edit_keys                  // the editor's keys: the code, then the part of the key that tells it
#define VIEWER_EDIT_KEY_BYTES(action, part, code) .byte part##_##code, key_part_##part;
        VIEWER_EDIT_KEYS(VIEWER_EDIT_KEY_BYTES)
        end_item edit_keys

        item edit_actions               // the action of each row, then typing for the keys past the table
#define VIEWER_EDIT_ACTION(action, part, code) .word edit_##action;
        VIEWER_EDIT_KEYS(VIEWER_EDIT_ACTION)
        .word edit_typing
        end_item edit_actions

        item number_grammar             // a row a cell: the steps while leading spaces are read, then digits
#define VIEWER_NUMBER_CELL(s, n, d, o, digit_s, digit_n, digit_d, digit_o) \
        .byte s, n, d, o, digit_s, digit_n, digit_d, digit_o;
        VIEWER_NUMBER_GRAMMAR(VIEWER_NUMBER_CELL)
        end_item number_grammar

        item first_cell                 // the field being edited: its first cell on the screen
        .word 0
        end_item first_cell

        item wanted_anchor              // the anchor a jump looks for
        .byte 0
        end_item wanted_anchor

        item search_count               // the lines a search has still to scan
        .word 0
        end_item search_count

        item search_end_line            // and line N - 1, where the text ends
        .word 0
        end_item search_end_line
