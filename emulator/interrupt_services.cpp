// SPDX-License-Identifier: MIT
#include "emulator/interrupt_services.h"

#include "emulator/emulator_errors.h"
#include "emulator/hex_text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace emu {
namespace {

constexpr uint8_t int_instruction_size = 2;
constexpr uint16_t cursor_shape = 0x0607;  // the colour text mode's underline cursor

// Error codes in AX, with the carry flag set; a create's or an open's is the machine's.
constexpr uint16_t invalid_handle = 6;

uint8_t high(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
uint8_t low(uint16_t value) { return static_cast<uint8_t>(value); }
// A register from its two halves, as AH and AL make AX.
uint16_t register_of(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

// One int instruction being served.
class Call {
public:
    Call(uint8_t number, ServiceRegisters& registers, const ProgramSegment& memory, pc::Machine& machine)
        : r(registers), number_(number), memory_(memory), machine_(machine) {}

    ServiceResult serve() {
        switch (number_) {
        case 0x10: return video();
        case 0x16: return keyboard();
        case 0x20: return terminate();
        case 0x21: return dos();
        default: unknown();
        }
    }

private:
    ServiceResult video() {
        switch (high(r.ax)) {
        case 0x02:
            require_page_0();
            machine_.set_cursor(high(r.dx), low(r.dx));
            return ServiceResult::done;
        case 0x03: {
            require_page_0();
            const pc::Cursor cursor = machine_.cursor();
            r.dx = register_of(cursor.row, cursor.column);
            r.cx = cursor_shape;
            return ServiceResult::done;
        }
        case 0x06:
            machine_.scroll_up(low(r.ax), high(r.bx), high(r.cx), low(r.cx), high(r.dx), low(r.dx));
            return ServiceResult::done;
        case 0x07:
            machine_.scroll_down(low(r.ax), high(r.bx), high(r.cx), low(r.cx), high(r.dx), low(r.dx));
            return ServiceResult::done;
        case 0x09:
            require_page_0();
            machine_.write_cells(low(r.ax), low(r.bx), r.cx);
            return ServiceResult::done;
        case 0x0E:
            require_page_0();
            machine_.teletype(low(r.ax));
            return ServiceResult::done;
        default: unknown();
        }
    }

    ServiceResult keyboard() {
        if (high(r.ax) != 0x00) unknown();
        const std::optional<pc::Key> key = machine_.take_key();
        if (!key) {
            r.ip -= int_instruction_size;
            return ServiceResult::waiting_for_key;
        }
        r.ax = register_of(key->scan, key->character);
        return ServiceResult::key_read;
    }

    // DOS finds the program's prefix through CS.
    ServiceResult terminate() {
        if (r.cs != memory_.segment)
            fail("CS = " + hex(r.cs, 4) + " is not the program segment prefix's " + hex(memory_.segment, 4));
        return ServiceResult::exited;
    }

    ServiceResult dos() {
        switch (high(r.ax)) {
        case 0x09:
            machine_.display_string(terminated('$', "'$'"));
            r.ax = register_of(high(r.ax), '$');
            return ServiceResult::done;
        case 0x3C:
            if (r.cx != 0) fail("attribute CX = " + hex(r.cx, 4) + "; only 0, a normal file, is served");
            return opened(machine_.create_file(file_name()));
        case 0x3D:
            if (low(r.ax) != 2) fail("access mode AL = " + hex(low(r.ax), 2) + "; only 2, read and write, is served");
            return opened(machine_.open_file(file_name()));
        case 0x3E:
            if (machine_.close_file(r.bx)) return succeed(r.ax);
            return dos_error(invalid_handle);
        case 0x40:
            if (const auto count = machine_.write_file(r.bx, buffer())) return succeed(*count);
            return dos_error(invalid_handle);
        default: unknown();
        }
    }

    ServiceResult opened(std::optional<uint16_t> handle) {
        return handle ? succeed(*handle) : dos_error(static_cast<uint16_t>(machine_.file_error()));
    }

    ServiceResult succeed(uint16_t ax) {
        r.ax = ax;
        r.carry = false;
        return ServiceResult::done;
    }

    ServiceResult dos_error(uint16_t error) {
        r.ax = error;
        r.carry = true;
        return ServiceResult::done;
    }

    std::string_view file_name() {
        const std::span<const uint8_t> name = terminated('\0', "NUL");
        return {reinterpret_cast<const char*>(name.data()), name.size()};
    }

    // The bytes at DS:DX before the terminator, which must come within the segment.
    std::span<const uint8_t> terminated(uint8_t terminator, const char* terminator_name) {
        const std::span<const uint8_t> bytes = at_ds_dx();
        const auto end = std::ranges::find(bytes, terminator);
        if (end == bytes.end())
            fail(std::string("no ") + terminator_name + " ends the string at DS:DX = " + ds_dx() +
                 " within its segment");
        return {bytes.begin(), end};
    }

    std::span<const uint8_t> buffer() {
        const std::span<const uint8_t> bytes = at_ds_dx();
        if (r.cx > bytes.size())
            fail(std::to_string(r.cx) + " bytes at DS:DX = " + ds_dx() + " run past the end of the segment");
        return bytes.first(r.cx);
    }

    std::span<const uint8_t> at_ds_dx() {
        const std::span<const uint8_t> bytes = memory_.from(r.ds, r.dx);
        if (bytes.empty()) fail("DS:DX = " + ds_dx() + " lies outside the program's segment");
        return bytes;
    }

    std::string ds_dx() const { return segment_address(r.ds, r.dx); }

    void require_page_0() {
        if (high(r.bx) != 0) fail("video page BH = " + hex(high(r.bx), 2) + "; the program uses page 0 only");
    }

    std::string call_name() const {
        std::string name = "int " + hex(number_, 2) + "h";
        if (number_ != 0x20) name += " function " + hex(high(r.ax), 2) + "h";
        return name + " at " + segment_address(r.cs, static_cast<uint16_t>(r.ip - int_instruction_size));
    }

    [[noreturn]] void fail(const std::string& what) const { throw Fault(call_name() + ": " + what); }
    [[noreturn]] void unknown() const { throw Fault(call_name() + " is no service of this PC"); }

    ServiceRegisters& r;
    uint8_t number_;
    const ProgramSegment& memory_;
    pc::Machine& machine_;
};

}  // namespace

std::span<const uint8_t> ProgramSegment::from(uint16_t other_segment, uint16_t offset) const {
    const uint32_t base = segment * 16u;
    const uint32_t address = other_segment * 16u + offset;
    if (address < base || address - base >= segment_size) return {};
    const uint32_t end = std::min(base + segment_size, other_segment * 16u + segment_size);
    return bytes.subspan(address - base, end - address);
}

ServiceResult serve_interrupt(uint8_t number, ServiceRegisters& registers, const ProgramSegment& memory,
                              pc::Machine& machine) {
    return Call(number, registers, memory, machine).serve();
}

}  // namespace emu
