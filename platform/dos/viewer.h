/* SPDX-License-Identifier: MIT-0 */
// What every source of the DOS program shares: the register convention, the
// viewer's fixed values as assembler symbols and the shape of a routine. The
// program is 8086 code, so that it runs on every PC from the 8088 on; the
// assembler refuses any instruction the 8086 lacks.
//
// The register convention:
// - CS, DS, ES and SS hold the program's one segment for the whole run, so an
//   image address is all a pointer needs, and the direction flag stays clear:
//   the string instructions walk forward.
// - A routine takes its arguments and gives its results in registers, as its
//   comment says; it changes only the registers its comment names and keeps
//   every other. The flags are never kept unless a comment gives one as a
//   result (CF for yes or no).
// - BH is 0, page 0, at every BIOS video call but a scroll, whose fill it is.
// - BP is the field being edited, or a search's line matcher; no BIOS scroll
//   runs while it holds either, since some BIOSes lose BP in a scroll.
// - A command gives in AX the level at which the command loop goes on.
#pragma once

#include "commands/command_keys.h"
#include "commands/go_to_line.h"
#include "document/document_block.h"
#include "input/field_editor.h"
#include "platform/dos/bios_calls.h"
#include "services/key_codes.h"
#include "services/viewer_values.h"

        .code16
        .arch i8086,nojumps
        .intel_syntax noprefix

// The keys, the screen's places, its attributes and the limits, by name.
#define VIEWER_SCAN_SYMBOL(name, value) .equ scan_##name, value;
VIEWER_SCAN_CODES(VIEWER_SCAN_SYMBOL)
#define VIEWER_CHARACTER_SYMBOL(name, value) .equ character_##name, value;
VIEWER_CHARACTER_CODES(VIEWER_CHARACTER_SYMBOL)
#define VIEWER_VALUE_SYMBOL(name, value) .equ name, value;
VIEWER_SCREEN_PLACES(VIEWER_VALUE_SYMBOL)
VIEWER_ATTRIBUTES(VIEWER_VALUE_SYMBOL)
#define VIEWER_LIMIT_SYMBOL(type, name, value) .equ name, value;
VIEWER_LIMITS(VIEWER_LIMIT_SYMBOL)
#define VIEWER_LINE_BREAK_SYMBOL(type, name, value) .equ line_break_##name, value;
VIEWER_LINE_BREAK(VIEWER_LINE_BREAK_SYMBOL)
#define VIEWER_BLOCK_SYMBOL(name, value) .equ block_##name, value;
VIEWER_BLOCK_LAYOUT(VIEWER_BLOCK_SYMBOL)

#define VIEWER_NUMBERED_SYMBOL(name, value) .equ name, value;
VIEWER_NUMBER_STEPS(VIEWER_NUMBERED_SYMBOL)
VIEWER_CELL_KINDS(VIEWER_NUMBERED_SYMBOL)
#define VIEWER_COUNTED(...) +1
        .equ command_key_count, 0 VIEWER_COMMANDS(VIEWER_COUNTED)
        .equ edit_key_count, 0 VIEWER_EDIT_KEYS(VIEWER_COUNTED)
        .equ cell_kinds, 0 VIEWER_CELL_KINDS(VIEWER_COUNTED)
        .equ key_part_character, 0       // an editor key told by its character code
        .equ key_part_scan, 1            // or by its scan code

        .equ last_column, columns - 1
        .equ text_rows, last_text_row - first_text_row + 1
        .equ tilde, '~'
        .equ anchor_mark, '#'
        .equ space, ' '
        .equ case_bit, 0x20              // what sets a small letter a to z apart from its capital

// The document block lies behind the viewer area, where the linker script puts
// document_block: its header words and its text by their image addresses.
        .equ text_length, document_block + block_text_length_offset
        .equ line_entry_count, document_block + block_line_entry_count_offset
        .equ line_table_address, document_block + block_line_table_address_offset
        .equ text_start, document_block + block_text_offset

// The levels at which the command loop goes on after a command, in the order
// the loop runs them; leave_loop, which only quit gives, ends it.
        .equ home_redraw, 0
        .equ full_redraw, 1
        .equ status_redraw, 2
        .equ no_redraw, 3
        .equ leave_loop, 4

// A routine is a function symbol with its size, so that the figures and the
// stack bound see it whole; an entry is a further place a routine is entered.
        .macro routine name
        .globl \name
        .type \name, @function
\name:
        .endm
        .macro end_routine name
        .size \name, . - \name
        .endm
        .macro entry name
        .globl \name
\name:
        .endm
