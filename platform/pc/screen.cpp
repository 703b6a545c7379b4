// SPDX-License-Identifier: MIT
// The BIOS video services on the simulated text screen, by the rules every
// platform body shares.
#include "platform/pc/pc_machine.h"

namespace pc {

void Machine::set_cursor(uint8_t row, uint8_t column) {
    ++video_calls_;
    cursor_ = {row, column};
}

void Machine::scroll_up(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    ++video_calls_;
    note_drawn(scroll(cells_.data(), ScrollDirection::up, lines, fill, {top, left, bottom, right}));
}

void Machine::scroll_down(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    ++video_calls_;
    note_drawn(scroll(cells_.data(), ScrollDirection::down, lines, fill, {top, left, bottom, right}));
}

void Machine::write_cells(uint8_t character, uint8_t attribute, uint16_t count) {
    ++video_calls_;
    note_drawn(pc::write_cells(cells_.data(), cursor_, character, attribute, count));
}

void Machine::teletype(uint8_t character) {
    ++video_calls_;
    note_drawn(pc::teletype(cells_.data(), cursor_, character));
}

void Machine::note_drawn(RowsWritten rows) {
    for (int row = rows.first; row <= rows.last; ++row) rows_drawn_.set(static_cast<std::size_t>(row));
}

}  // namespace pc
