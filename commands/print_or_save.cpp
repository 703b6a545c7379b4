// SPDX-License-Identifier: MIT-0
#include "commands/print_or_save.h"

#include "display/page_display.h"
#include "input/field_editor.h"
#include "services/dos_services.h"
#include "services/key_codes.h"
#include "services/viewer_values.h"

namespace {

constinit InputField<viewer_limit::file_name_cells> file_name_field;

// Shown through DOS display string from row 2, so it lands on rows 2, 3 and 5
// and leaves the cursor on row 5, column 9, where the field opens.
using viewer_text::print_prompt;
static_assert(sizeof print_prompt - 1 == 118);

}  // namespace

RedrawLevel print_or_save() {
    redraw_frame();
    bios_set_cursor(screen_position(screen::print_prompt_row, 0));
    dos_display_string(print_prompt);
    if (key_character(edit_field(file_name_field)) != character::enter) return full_redraw;

    // The field's terminator ends even a full name in NUL.
    const char* name = reinterpret_cast<const char*>(file_name_field.chars);
    bool opened_existing = false;
    DosHandle handle = dos_create(name);
    if (handle == no_handle) {
        handle = dos_open(name);
        if (handle == no_handle) return full_redraw;
        opened_existing = true;
    }
    dos_write(handle, document_text(), text_length());
    // Opening keeps an old file's length: a write of 0 bytes cuts its tail off.
    if (opened_existing) dos_write(handle, document_text(), 0);
    dos_close(handle);
    return full_redraw;
}
