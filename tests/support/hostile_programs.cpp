// SPDX-License-Identifier: MIT
#include "tests/support/hostile_programs.h"

#include "image/image_builder.h"
#include "image/viewer_area.h"

#include <functional>
#include <string_view>

namespace test_support {
namespace {

using Code = std::vector<uint8_t>;

uint8_t low(uint16_t word) { return static_cast<uint8_t>(word); }
uint8_t high(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

Code joined(std::initializer_list<std::span<const uint8_t>> parts) {
    Code code;
    for (const std::span<const uint8_t> part : parts) code.insert(code.end(), part.begin(), part.end());
    return code;
}

// The instructions that code(data) makes, then data, whose address code is
// given: measured first with address 0, as the instructions' size does not
// change with it.
Code with_data(const std::function<Code(uint16_t data)>& code, std::string_view data) {
    const std::size_t size = code(0).size();
    Code bytes = code(static_cast<uint16_t>(viewer_area::start_address + size));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// DS = CS: the image's addresses are offsets in the program's segment.
constexpr uint8_t data_in_code[] = {0x0E, 0x1F};  // push cs; pop ds

// AX = handle of the file named at name: create, attribute 0.
Code create(uint16_t name) { return {0xB4, 0x3C, 0x31, 0xC9, 0xBA, low(name), high(name), 0xCD, 0x21}; }

// BX = AX, then write CX = count bytes from DS:DX = from.
Code write(uint16_t count, uint16_t from) {
    return {0x89, 0xC3, 0xB4, 0x40, 0xB9, low(count), high(count), 0xBA, low(from), high(from), 0xCD, 0x21};
}

// Writes 64 KB from DS:0 to handle BX for ever, the handle in AX first.
constexpr uint8_t write_for_ever[] = {
    0x89, 0xC3,              // mov bx, ax
    0xB4, 0x40,              // again: mov ah, 40h
    0xB9, 0xFF, 0xFF,        // mov cx, 0FFFFh
    0x31, 0xD2,              // xor dx, dx
    0xCD, 0x21,              // int 21h
    0xEB, 0xF5,              // jmp again
};

constexpr uint8_t close_bx[] = {0xB4, 0x3E, 0xCD, 0x21};
constexpr uint8_t read_a_key[] = {0xB4, 0x00, 0xCD, 0x16};

}  // namespace

std::vector<uint8_t> program_of(std::span<const uint8_t> code) {
    return image::make_exe(code, image::prepare_text(std::vector<uint8_t>{'x', '\r', '\n'}));
}

std::vector<uint8_t> after_a_key(std::initializer_list<uint8_t> then) {
    constexpr uint8_t show_and_read[] = {
        0xB8, 'R', 0x0E, 0xCD, 0x10,  // teletype R
        0xB8, 'k', 0x0E, 0xCD, 0x10,  // teletype k
        0xB4, 0x00, 0xCD, 0x16,       // read a key
    };
    return joined({show_and_read, std::span<const uint8_t>(then.begin(), then.size())});
}

namespace hostile {

std::vector<uint8_t> fills_a_file() {
    constexpr uint8_t write_300_times[] = {
        0x89, 0xC3,              // mov bx, ax
        0xBE, 0x2C, 0x01,        // mov si, 300
        0xB4, 0x40,              // again: mov ah, 40h
        0xB9, 0xFF, 0xFF,        // mov cx, 0FFFFh
        0x31, 0xD2,              // xor dx, dx
        0xCD, 0x21,              // int 21h
        0x4E,                    // dec si
        0x75, 0xF4,              // jnz again
        0xC3,                    // back to the entry stub, which ends the program
    };
    return with_data([&](uint16_t name) { return joined({data_in_code, create(name), write_300_times}); },
                     std::string_view("A.TXT", 6));
}

std::vector<uint8_t> saves_after_a_key(Then then) {
    return with_data(
        [&](uint16_t data) {
            const uint16_t file = data;
            const uint16_t screen = static_cast<uint16_t>(data + 6);
            Code code = joined({data_in_code, after_a_key({}), create(file), write(0xFFFF, 0), close_bx});
            const Code next = then == Then::runs_on ? joined({create(screen), write_for_ever}) : Code(std::begin(breaks_the_emulator), std::end(breaks_the_emulator));
            code.insert(code.end(), next.begin(), next.end());
            return code;
        },
        std::string_view("A.TXT\0CON", 10));
}

std::vector<uint8_t> saves_three_keys() {
    constexpr uint8_t busy[] = {
        0xBA, 0xC8, 0x00,  // mov dx, 200
        0xB9, 0xFF, 0xFF,  // outer: mov cx, 0FFFFh
        0xE2, 0xFE,        // inner: loop inner
        0x4A,              // dec dx
        0x75, 0xF8,        // jnz outer
    };
    return with_data(
        [&](uint16_t data) {
            const uint16_t name = data;
            const uint16_t keys = static_cast<uint16_t>(data + 9);
            Code code = joined({data_in_code, after_a_key({}), busy});
            for (uint16_t i = 0; i < 3; ++i) {
                const uint16_t at = static_cast<uint16_t>(keys + i);
                code.insert(code.end(), std::begin(read_a_key), std::end(read_a_key));
                code.insert(code.end(), {0xA2, low(at), high(at)});  // mov [at], al
            }
            const Code save = joined({create(name), write(3, keys), close_bx});
            code.insert(code.end(), save.begin(), save.end());
            code.push_back(0xC3);  // back to the entry stub, which ends the program
            return code;
        },
        std::string_view("KEYS.TXT\0...", 12));
}

}  // namespace hostile
}  // namespace test_support
