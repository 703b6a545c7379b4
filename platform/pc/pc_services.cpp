// SPDX-License-Identifier: MIT
// The viewer's BIOS and DOS services on the simulated PC of the running HostViewer.
#include "platform/pc/host_binding.h"
#include "services/bios_services.h"
#include "services/dos_services.h"

#include <optional>
#include <span>
#include <string_view>

extern "C" {
uint8_t pc_document_block[pc::host_binding::document_block_size];
}

namespace {

// What AX holds after a write on a handle that is not open; the DOS build
// hands AX back as it is.
constexpr uint16_t invalid_handle_error = 6;

pc::Machine& machine() { return pc::host_binding::machine(); }

using Scroll = void (pc::Machine::*)(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom,
                                    uint8_t right);

void scroll(Scroll direction, uint8_t lines, uint8_t fill, ScreenWindow window) {
    const ScreenPosition top_left = window_top_left(window);
    const ScreenPosition bottom_right = window_bottom_right(window);
    (machine().*direction)(lines, fill, position_row(top_left), position_column(top_left), position_row(bottom_right),
                           position_column(bottom_right));
}

DosHandle handle_of(std::optional<uint16_t> handle) {
    return handle ? static_cast<DosHandle>(*handle) : no_handle;
}

}  // namespace

void bios_set_cursor(ScreenPosition position) {
    machine().set_cursor(position_row(position), position_column(position));
}

ScreenPosition bios_read_cursor() {
    const pc::Cursor cursor = machine().cursor();
    return screen_position(cursor.row, cursor.column);
}

void bios_scroll_up(uint8_t lines, uint8_t fill, ScreenWindow window) { scroll(&pc::Machine::scroll_up, lines, fill, window); }

void bios_scroll_down(uint8_t lines, uint8_t fill, ScreenWindow window) {
    scroll(&pc::Machine::scroll_down, lines, fill, window);
}

void bios_write_cells(uint8_t character, uint8_t attribute, uint16_t count) {
    machine().write_cells(character, attribute, count);
}

void bios_teletype(uint8_t character) { machine().teletype(character); }

// An empty queue suspends the core until the runner has pushed keys and resumed it.
KeyCode bios_read_key() {
    for (;;) {
        if (const std::optional<pc::Key> key = machine().take_key()) {
            return static_cast<KeyCode>(key->scan << 8 | key->character);
        }
        pc::host_binding::wait_for_key();
    }
}

// DOS reads up to the '$' whatever comes before it, NUL included.
void dos_display_string(const char* text) {
    const char* end = text;
    while (*end != '$') ++end;
    machine().display_string(std::span(reinterpret_cast<const uint8_t*>(text), static_cast<std::size_t>(end - text)));
}

DosHandle dos_create(const char* name) { return handle_of(machine().create_file(name)); }

DosHandle dos_open(const char* name) { return handle_of(machine().open_file(name)); }

uint16_t dos_write(DosHandle handle, const uint8_t* data, uint16_t count) {
    return machine()
        .write_file(static_cast<uint16_t>(handle), std::span(data, count))
        .value_or(invalid_handle_error);
}

void dos_close(DosHandle handle) { machine().close_file(static_cast<uint16_t>(handle)); }
