// The prompts of go to line and find write over the status row through the
// BIOS teletype: a CR takes the cursor from column 79 to column 0, and 79
// characters fill columns 0 to 78, so nothing wraps or scrolls and every cell
// keeps the status row's attribute.
#pragma once
#include <stdint.h>

#include "display/page_display.h"

constexpr uint8_t prompt_length = 1 + screen::last_column;  // the CR and 79 characters

struct StatusPrompt {
    uint8_t bytes[prompt_length + 1];  // ends in NUL
};

// A prompt made at compile time: CR, the label, spaces up to column 78, NUL.
template <unsigned Length>
constexpr StatusPrompt status_prompt(const char (&label)[Length]) {
    static_assert(Length - 1 <= screen::last_column);
    StatusPrompt prompt{};
    prompt.bytes[0] = 0x0D;
    for (unsigned i = 1; i < prompt_length; ++i) prompt.bytes[i] = i < Length ? label[i - 1] : ' ';
    return prompt;
}

// Writes the prompt up to its NUL, then puts the cursor where its field begins.
void show_status_prompt(const uint8_t* prompt, uint8_t field_column);
