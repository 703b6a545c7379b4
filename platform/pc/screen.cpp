// The BIOS video services on the simulated text screen.
#include "platform/pc/pc_machine.h"

#include <algorithm>

namespace pc {
namespace {

constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t line_feed_character = 0x0A;
constexpr uint8_t backspace = 0x08;
constexpr uint8_t bell = 0x07;
constexpr uint8_t blank = 0x20;
constexpr int last_row = screen_rows - 1;

std::size_t index_of(int row, int column) { return static_cast<std::size_t>(row * screen_columns + column); }

}  // namespace

std::optional<std::size_t> Machine::cursor_cell() const {
    if (cursor_.row >= screen_rows || cursor_.column >= screen_columns) return std::nullopt;
    return index_of(cursor_.row, cursor_.column);
}

void Machine::set_cursor(uint8_t row, uint8_t column) {
    ++video_calls_;
    cursor_ = {row, column};
}

void Machine::scroll_up(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    ++video_calls_;
    scroll(Direction::up, lines, fill, top, left, bottom, right);
}

void Machine::scroll_down(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    ++video_calls_;
    scroll(Direction::down, lines, fill, top, left, bottom, right);
}

// The window is cut at the screen's edges. Rows are taken in the order that
// reads each source row before it is overwritten; 0 lines, or as many as the
// window has, leave no source row and blank it all.
void Machine::scroll(Direction direction, uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom,
                     uint8_t right) {
    const int bottom_row = std::min<int>(bottom, last_row);
    const int right_column = std::min<int>(right, screen_columns - 1);
    if (top > bottom_row || left > right_column) return;
    for (int row = top; row <= bottom_row; ++row) rows_drawn_.set(static_cast<std::size_t>(row));
    const int height = bottom_row - top + 1;
    const int shift = lines == 0 || lines >= height ? height : lines;
    const int step = direction == Direction::up ? 1 : -1;
    const int first_row = direction == Direction::up ? top : bottom_row;
    for (int moved = 0; moved < height; ++moved) {
        const int row = first_row + moved * step;
        const bool has_source = moved + shift < height;
        for (int column = left; column <= right_column; ++column) {
            cells_[index_of(row, column)] =
                has_source ? cells_[index_of(row + shift * step, column)] : Cell{blank, fill};
        }
    }
}

void Machine::write_cells(uint8_t character, uint8_t attribute, uint16_t count) {
    ++video_calls_;
    const std::optional<std::size_t> start = cursor_cell();
    if (!start) return;
    const std::size_t end = std::min(*start + count, cells_.size());
    if (end > *start) {
        for (std::size_t row = *start / screen_columns; row <= (end - 1) / screen_columns; ++row) rows_drawn_.set(row);
    }
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(*start), cells_.begin() + static_cast<std::ptrdiff_t>(end),
              Cell{character, attribute});
}

void Machine::teletype(uint8_t character) {
    ++video_calls_;
    // A scroll fills the new row in the attribute under the cursor as the character came.
    const std::optional<std::size_t> cell = cursor_cell();
    const uint8_t fill = cell ? cells_[*cell].attribute : Cell{}.attribute;
    switch (character) {
    case carriage_return: cursor_.column = 0; return;
    case line_feed_character: line_feed(fill); return;
    case backspace:
        if (cursor_.column > 0) --cursor_.column;
        return;
    case bell: return;
    default: break;
    }
    if (cell) {
        cells_[*cell].character = character;
        rows_drawn_.set(cursor_.row);
    }
    if (cursor_.column + 1 < screen_columns) {
        ++cursor_.column;
        return;
    }
    cursor_.column = 0;
    line_feed(fill);
}

void Machine::line_feed(uint8_t fill) {
    if (cursor_.row < last_row) {
        ++cursor_.row;
        return;
    }
    scroll_up(1, fill, 0, 0, last_row, screen_columns - 1);
    cursor_.row = last_row;
}

}  // namespace pc
