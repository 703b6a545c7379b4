// The scans on the host, as the C++ library does them.
#include "services/text_scan.h"

#include <algorithm>

const uint8_t* find_byte(const uint8_t* from, const uint8_t* end, uint8_t byte) { return std::find(from, end, byte); }

const uint8_t* find_byte_with_bit_5(const uint8_t* from, const uint8_t* end, uint8_t with_bit_5) {
    constexpr uint8_t bit_5 = 0x20;
    return std::find_if(from, end, [with_bit_5](uint8_t byte) { return (byte | bit_5) == with_bit_5; });
}
