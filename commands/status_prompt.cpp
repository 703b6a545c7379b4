#include "commands/status_prompt.h"

void show_status_prompt(const uint8_t* prompt, uint8_t field_column) {
    while (*prompt) bios_teletype(*prompt++);
    bios_set_cursor(screen_position(screen::status_row, field_column));
}
