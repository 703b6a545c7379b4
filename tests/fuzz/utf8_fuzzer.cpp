// SPDX-License-Identifier: MIT
// The UTF-8 reader on any bytes: each character it reads is one that UTF-8
// may hold, written back to the very bytes it came from, and a text is valid
// exactly when every character in it reads.
#include "tests/fuzz/fuzz_check.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace {

using fuzz::require;

constexpr char32_t last_character = 0x10FFFF;
constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t last_surrogate = 0xDFFF;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    bool every_character_read = true;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto decoded = text::decode_utf8(bytes.subspan(at));
        if (!decoded) {
            every_character_read = false;
            ++at;
            continue;
        }
        require(decoded->length >= 1 && decoded->length <= 4 && at + decoded->length <= bytes.size(),
                "a character takes 1 to 4 of the bytes there are");
        require(decoded->character <= last_character, "no character lies above U+10FFFF");
        require(decoded->character < first_surrogate || decoded->character > last_surrogate, "no surrogate is read");
        std::string written;
        text::append_utf8(written, decoded->character);
        require(written.size() == decoded->length &&
                    std::equal(written.begin(), written.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                               [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }),
                "a character is written back as the bytes it was read from (no overlong form)");
        at += decoded->length;
    }
    require(text::is_valid_utf8(bytes) == every_character_read, "valid UTF-8 is UTF-8 that reads to its end");
    return 0;
}
