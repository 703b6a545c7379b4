// SPDX-License-Identifier: MIT-0
// The DOS services the viewer calls (interrupt 21h). platform/dos/ reaches real
// DOS; platform/pc/ binds them to the simulated PC's sandboxed files.
#pragma once
#include <stdint.h>

// A DOS file handle, or no_handle when a create or open failed.
using DosHandle = int16_t;
constexpr DosHandle no_handle = -1;

void dos_display_string(const char* text);                              // 09h, text ends at '$'
DosHandle dos_create(const char* name);                                 // 3Ch, attribute 0
DosHandle dos_open(const char* name);                                   // 3Dh, read and write
uint16_t dos_write(DosHandle handle, const uint8_t* data, uint16_t count); // 40h; count 0 cuts the file here
void dos_close(DosHandle handle);                                       // 3Eh
