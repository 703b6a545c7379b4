// SPDX-License-Identifier: MIT-0
// The viewer's BIOS and DOS services in the browser. The screen and the DOS
// names follow the simulated PC's own rules; keys come from the page's
// script, and so do the browser's ends of the files: a download for a file,
// the print dialog for a printer. The key read is the one import that waits:
// the build makes it asynchronous, so the core runs unchanged.
#include "services/dos_services.h"
#include "services/bios_services.h"
#include "services/dos_names.h"
#include "services/text_screen.h"

#define PAGE_IMPORT(name) __attribute__((import_module("page"), import_name(name)))

extern "C" {
PAGE_IMPORT("read_key") KeyCode page_read_key();
// A file or printer opened on a handle, the bytes written to it, and its close.
PAGE_IMPORT("open") void page_open(DosHandle handle, bool printer, const char* name, uint8_t length);
PAGE_IMPORT("write") void page_write(DosHandle handle, const uint8_t* data, uint16_t count);
PAGE_IMPORT("close") void page_close(DosHandle handle);

// What the page's script reads and fills: the cells in the layout of the
// PC's video memory, the BIOS cursor, and the document block, put in before
// the core starts. The cells start as zeros, which the module need not
// carry (as the PC leaves them, they would be 4000 bytes of its data), and
// power_on gives them the PC's blanks.
union Screen {
    pc::Cell cells[pc::screen_cells];
    uint8_t zeros[sizeof(cells)];
    constexpr Screen() : zeros{} {}
};
Screen screen;
pc::Cursor cursor;
uint8_t document_block[0x10000];

// Called by the page once before the core starts.
void power_on() {
    for (int cell = 0; cell < pc::screen_cells; ++cell) screen.cells[cell] = pc::Cell{};
}
}

namespace {

// Handles as the simulated PC gives them: the lowest free from 5 to 19.
constexpr DosHandle first_handle = 5;
constexpr uint8_t handle_count = 15;
// What AX holds after a write on a handle that is not open.
constexpr uint16_t invalid_handle_error = 6;

enum class Output : uint8_t { closed, file, printer, discard, console };
Output outputs[handle_count];

Output output_for(pc::Device device) {
    switch (device) {
    case pc::Device::printer_1:
    case pc::Device::printer_2:
    case pc::Device::printer_3: return Output::printer;
    case pc::Device::console: return Output::console;
    case pc::Device::null:
    case pc::Device::serial: break;
    }
    return Output::discard;
}

Output* output_of(DosHandle handle) {
    const int slot = handle - first_handle;
    if (slot < 0 || slot >= handle_count || outputs[slot] == Output::closed) return nullptr;
    return &outputs[slot];
}

// The page holds no files and no folders: a file name can only be created,
// and a name with a folder in it names nothing.
DosHandle open_name(const char* name, bool create) {
    uint16_t length = 0;
    while (name[length] != '\0') ++length;
    pc::NameEnd last;
    if (!pc::read_dos_name(name, length, [](const pc::ShortName&) { return false; }, last)) return no_handle;
    if (!last.is_device && !create) return no_handle;
    for (uint8_t slot = 0; slot < handle_count; ++slot) {
        if (outputs[slot] != Output::closed) continue;
        const DosHandle handle = static_cast<DosHandle>(first_handle + slot);
        outputs[slot] = last.is_device ? output_for(last.device) : Output::file;
        if (outputs[slot] == Output::file || outputs[slot] == Output::printer) {
            page_open(handle, outputs[slot] == Output::printer, last.file.text, last.file.length);
        }
        return handle;
    }
    return no_handle;
}

}  // namespace

void bios_set_cursor(ScreenPosition position) { cursor = {position_row(position), position_column(position)}; }

ScreenPosition bios_read_cursor() { return screen_position(cursor.row, cursor.column); }

namespace {

void scroll_window(pc::ScrollDirection direction, uint8_t lines, uint8_t fill, ScreenWindow window) {
    const ScreenPosition top_left = window_top_left(window);
    const ScreenPosition bottom_right = window_bottom_right(window);
    pc::scroll(screen.cells, direction, lines, fill,
               {position_row(top_left), position_column(top_left), position_row(bottom_right),
                position_column(bottom_right)});
}

}  // namespace

void bios_scroll_up(uint8_t lines, uint8_t fill, ScreenWindow window) {
    scroll_window(pc::ScrollDirection::up, lines, fill, window);
}

void bios_scroll_down(uint8_t lines, uint8_t fill, ScreenWindow window) {
    scroll_window(pc::ScrollDirection::down, lines, fill, window);
}

void bios_write_cells(uint8_t character, uint8_t attribute, uint16_t count) {
    pc::write_cells(screen.cells, cursor, character, attribute, count);
}

void bios_teletype(uint8_t character) { pc::teletype(screen.cells, cursor, character); }

KeyCode bios_read_key() { return page_read_key(); }

// DOS reads up to the '$' whatever comes before it, NUL included.
void dos_display_string(const char* text) {
    for (; *text != '$'; ++text) pc::teletype(screen.cells, cursor, static_cast<uint8_t>(*text));
}

DosHandle dos_create(const char* name) { return open_name(name, true); }

DosHandle dos_open(const char* name) { return open_name(name, false); }

// A file's bytes go to the page as they are written. Files are only ever
// made empty here and written from their end, so a write of no bytes, which
// cuts a file at its position, leaves them as they are.
uint16_t dos_write(DosHandle handle, const uint8_t* data, uint16_t count) {
    const Output* output = output_of(handle);
    if (!output) return invalid_handle_error;
    if (*output == Output::console) {
        for (uint16_t i = 0; i < count; ++i) pc::teletype(screen.cells, cursor, data[i]);
    } else if (*output != Output::discard && count > 0) {
        page_write(handle, data, count);
    }
    return count;
}

void dos_close(DosHandle handle) {
    Output* output = output_of(handle);
    if (!output) return;
    if (*output == Output::file || *output == Output::printer) page_close(handle);
    *output = Output::closed;
}
