// SPDX-License-Identifier: MIT-0
// The scans as plain loops, freestanding, for the core's host and browser
// builds.
#include "services/text_scan.h"

const uint8_t* find_byte(const uint8_t* from, const uint8_t* end, uint8_t byte) {
    while (from != end && *from != byte) ++from;
    return from;
}

const uint8_t* find_byte_with_bit_5(const uint8_t* from, const uint8_t* end, uint8_t with_bit_5) {
    constexpr uint8_t bit_5 = 0x20;
    while (from != end && (*from | bit_5) != with_bit_5) ++from;
    return from;
}
