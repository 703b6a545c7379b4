// SPDX-License-Identifier: MIT-0
#include "commands/status_prompt.h"

void show_status_prompt(const char* label, uint8_t field_column) {
    bios_teletype('\r');
    uint8_t column = 0;
    for (; *label; ++column) bios_teletype(static_cast<uint8_t>(*label++));
    for (; column < screen::last_column; ++column) bios_teletype(' ');
    bios_set_cursor(screen_position(screen::status_row, field_column));
}
