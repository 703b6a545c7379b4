// SPDX-License-Identifier: MIT-0
// The viewer's fixed texts, places, sizes and limits, as X-macro lists: the
// C++ core makes its constants of them below, and the DOS program's assembly,
// which takes this header through the C preprocessor, its symbols and data.
// So both programs hold one set. Freestanding.
#pragma once

// The banner's notice, the status row's 80 cells, the labels of the status
// row's prompts and the print prompt (DOS display string, ended by "$"), each
// one string literal, which the assembler takes as C++ does. The status row's
// arrows are code page 437's 0x18 to 0x1B.
#define VIEWER_NOTICE "selfdoc: a document that shows itself. Keys below; F1-F10 jump to sections"
#define VIEWER_STATUS_TEXT "Esc=Quit,T=Print,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0000,Col=000 "
#define VIEWER_FIND_LABEL "Enter string:"
#define VIEWER_LINE_NUMBER_LABEL "Enter line number:"
#define VIEWER_PRINT_PROMPT \
    "  If you want to write to a file enter the file name.\r\n  If you want to print the file enter LPT1 or LPT2\r\n\n  ENTER: $"

// Rows and columns of the 80x25 screen the viewer draws on.
#define VIEWER_SCREEN_PLACES(X)                                          \
    X(columns, 80)                                                      \
    X(banner_row, 0)                                                    \
    X(first_text_row, 1)                                                \
    X(last_text_row, 23)                                                \
    X(status_row, 24)                                                   \
    X(notice_column, 3)                                                 \
    X(row_digits_end, 70)     /* units of the status row's Row number */ \
    X(column_digits_end, 78)  /* and of its Col number */               \
    X(row_digit_count, 4)                                               \
    X(column_digit_count, 3)                                            \
    X(find_field_column, 15)                                            \
    X(line_number_field_column, 19)                                     \
    X(print_prompt_row, 2)

// Attribute bytes the viewer uses by value: background and blink in the high
// four bits, foreground in the low four.
#define VIEWER_ATTRIBUTES(X)          \
    X(light_grey_on_black, 0x07)      \
    X(bright_white_on_black, 0x0F)    \
    X(black_on_light_grey, 0x70)

// The input fields' cells and the characters they take, and the limits of
// the view's moves.
#define VIEWER_LIMITS(X)                                                                            \
    X(uint8_t, file_name_cells, 64)                                                                 \
    X(uint8_t, search_cells, 63)  /* a string takes at most 62: one cell stays NUL */               \
    X(uint8_t, line_number_cells, 4)                                                                \
    X(uint8_t, last_control_code, 0x1B)  /* a field takes the characters after it */                \
    X(uint8_t, last_typed_character, 0x7F)  /* up to this one, the last positive signed byte */     \
    X(int16_t, sideways_step, 20)                                                                   \
    X(int16_t, widest_column_offset, 1020)                                                          \
    X(int16_t, page_step, 22)  /* one of the 23 rows stays on the screen */                         \
    X(int16_t, fitting_entry_count, 23)  /* this many entries or fewer fit the window whole */      \
    X(int16_t, last_page_back, 24)  /* the last full page starts at N - 24 */

#ifndef __ASSEMBLER__
#include <stdint.h>

namespace viewer_text {
constexpr char notice[] = VIEWER_NOTICE;
constexpr char status_text[] = VIEWER_STATUS_TEXT;
constexpr char find_label[] = VIEWER_FIND_LABEL;
constexpr char line_number_label[] = VIEWER_LINE_NUMBER_LABEL;
constexpr char print_prompt[] = VIEWER_PRINT_PROMPT;
}  // namespace viewer_text

namespace text_attribute {
#define VIEWER_ATTRIBUTE(name, value) constexpr uint8_t name = value;
VIEWER_ATTRIBUTES(VIEWER_ATTRIBUTE)
#undef VIEWER_ATTRIBUTE
}  // namespace text_attribute

namespace viewer_limit {
#define VIEWER_LIMIT(type, name, value) constexpr type name = value;
VIEWER_LIMITS(VIEWER_LIMIT)
#undef VIEWER_LIMIT
}  // namespace viewer_limit
#endif
