// SPDX-License-Identifier: MIT-0
#include "display/page_display.h"

#include "document/markup.h"
#include "services/cell_run.h"
#include "services/viewer_values.h"

int16_t top_line = 0;
int16_t column_offset = 0;

namespace {

uint16_t draw_row = 0;

// The 80 bytes of a fixed row, made at compile time from its text placed at a
// column; the cells around it stay NUL, which shows blank.
struct RowText {
    uint8_t cells[screen::columns];
};
template <unsigned Length>
constexpr RowText row_text(const char (&text)[Length], uint8_t column) {
    static_assert(Length - 1 <= screen::columns);
    RowText row{};
    for (unsigned i = 0; i + 1 < Length; ++i) row.cells[column + i] = static_cast<uint8_t>(text[i]);
    return row;
}

static_assert(sizeof viewer_text::notice - 1 == 74, "the notice fills columns 3 to 76");
constexpr RowText banner = row_text(viewer_text::notice, screen::notice_column);

static_assert(sizeof viewer_text::status_text - 1 == screen::columns);
constexpr RowText status_text = row_text(viewer_text::status_text, 0);
constinit RowText status_line = status_text;

static_assert(cell_run::row_end == screen::columns);
static_assert(cell_run::cr == line_break::cr && cell_run::lf == line_break::lf &&
              cell_run::tilde == text_byte_value::tilde);

// A fixed row is one run of 80 cells: none of its bytes may end a run.
constexpr bool runs_whole(const RowText& row) {
    for (const uint8_t byte : row.cells)
        if (byte == cell_run::cr || byte == cell_run::lf || byte == cell_run::tilde) return false;
    return true;
}
static_assert(runs_whole(banner));
static_assert(runs_whole(status_text));  // the digits written into it end no run either

// Kept out of line: one copy serves the banner and the status line.
[[gnu::noinline]] void draw_fixed_row(const uint8_t* cells, uint8_t row) {
    CellRun run{cells, screen_position(row, 0)};
    draw_cell_run(run, screen::frame_attribute, cell_run::set_cursor);
}

// The last `count` decimal digits of value, with leading zeros, ending at `units`.
void write_digits(uint8_t* units, uint16_t value, uint8_t count) {
    do {
        *units-- = static_cast<uint8_t>('0' + value % 10);
        value /= 10;
    } while (--count);
}

}  // namespace

void redraw_frame() {
    bios_scroll_down(0, current_attribute, screen::text_window);
    draw_fixed_row(banner.cells, screen::banner_row);
}

// Kept out of line: inlined into the command loop it takes more room.
[[gnu::noinline]] void draw_page() {
    int16_t line = top_line;
    const int16_t end_line = line_entry_count() - 1;  // the last entry marks the end of the text
    for (uint8_t row = screen::first_text_row; row <= screen::last_text_row; ++row, ++line) {
        if (line >= end_line) return;
        draw_text_row(line, row);
    }
}

void draw_text_row(int16_t line, uint8_t row) {
    draw_row = row;
    const TextPosition start = line_start(line);
    // The skipped bytes are raw text: codes among them take no effect. A line
    // no longer than the skip, up to its CR, leaves its row blank. The skip is
    // an unsigned count here: an anchor far into a long line can put it past
    // 32,767, where it reads as negative.
    if (static_cast<uint16_t>(column_offset) > line_end(line) - start) return;
    draw_line(static_cast<TextPosition>(start + column_offset));
}

void draw_line(TextPosition position) {
    CellRun run{document_text() + position, screen_position(static_cast<uint8_t>(draw_row), 0)};
    cell_run::Start start = cell_run::set_cursor;
    // A run ends at a CR, an LF, the row's end or a tilde; the tilde rule
    // decides here whether the tilde shows in its cell, or, a code taking no
    // column, the cell waits for the next byte. The line's CR LF ends every
    // form, so no reading passes its LF.
    while (draw_cell_run(run, current_attribute, start) == text_byte_value::tilde)
        start = tilde_shows(run.next) ? cell_run::show_tilde : cell_run::cursor_placed;
}

void draw_status_line() {
    write_digits(&status_line.cells[screen::row_digits_end], static_cast<uint16_t>(top_line + 1), screen::row_digit_count);
    write_digits(&status_line.cells[screen::column_digits_end], static_cast<uint16_t>(column_offset + 1), screen::column_digit_count);
    draw_fixed_row(status_line.cells, screen::status_row);
}

void scroll_text_up() { bios_scroll_up(1, current_attribute, screen::text_window); }

void scroll_text_down() { bios_scroll_down(1, current_attribute, screen::text_window); }
