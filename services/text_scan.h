// SPDX-License-Identifier: MIT-0
// Scanning bytes for one byte, the searches' hottest loops, as the plain loops
// of text_scan.cpp beside this header; the DOS program scans with REPNE SCASB
// (platform/dos/search.S).
#pragma once
#include <stdint.h>

// The first place in [from, end) that holds byte, or end.
const uint8_t* find_byte(const uint8_t* from, const uint8_t* end, uint8_t byte);

// The first place in [from, end) whose byte, with bit 5 (0x20) set, is
// with_bit_5, or end: a letter's place in either case, and for any byte
// the place of it or of its twin that differs in bit 5 only.
const uint8_t* find_byte_with_bit_5(const uint8_t* from, const uint8_t* end, uint8_t with_bit_5);
