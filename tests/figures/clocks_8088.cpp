// SPDX-License-Identifier: MIT
#include "tests/figures/clocks_8088.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace clocks_8088 {
namespace {

constexpr unsigned word_transfer_clocks = 4;  // the 8088's second bus cycle for a word
constexpr unsigned prefix_clocks = 2;         // a segment override or LOCK
constexpr unsigned rep_start_clocks = 9;      // a REP string instruction before its first repetition

std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The effective address's clocks by mod (0, or 1 and 2 alike) and r/m.
constexpr std::array<unsigned, 8> ea_without_displacement = {7, 8, 8, 7, 5, 5, 6, 5};  // r/m 6: a direct address
constexpr std::array<unsigned, 8> ea_with_displacement = {11, 12, 12, 11, 9, 9, 9, 9};

// One instruction's operand: a register, or memory at an effective address.
struct Operand {
    bool memory = false;
    unsigned ea_clocks = 0;
    unsigned reg = 0;  // the ModR/M byte's reg field: a register or the group's operation
};

class Reader {
public:
    Reader(std::span<const uint8_t> code) : code_(code) {}

    uint8_t next() {
        if (at_ >= code_.size()) throw UnknownInstruction("an instruction runs past the code");
        return code_[at_++];
    }
    void skip(unsigned bytes) {
        for (unsigned i = 0; i < bytes; ++i) next();
    }
    Operand modrm() {
        const uint8_t byte = next();
        const unsigned mod = byte >> 6, reg = byte >> 3 & 7, rm = byte & 7;
        if (mod == 3) return {false, 0, reg};
        if (mod == 0) {
            if (rm == 6) skip(2);
            return {true, ea_without_displacement[rm], reg};
        }
        skip(mod == 1 ? 1 : 2);
        return {true, ea_with_displacement[rm], reg};
    }
    unsigned length() const { return static_cast<unsigned>(at_); }

private:
    std::span<const uint8_t> code_;
    std::size_t at_ = 0;
};

// Clocks for a register form and a memory form, and the memory form's word transfers.
unsigned by_form(const Operand& operand, bool word, unsigned reg_clocks, unsigned memory_clocks, unsigned transfers) {
    if (!operand.memory) return reg_clocks;
    return memory_clocks + operand.ea_clocks + (word ? transfers * word_transfer_clocks : 0);
}

}  // namespace

Execution execution(std::span<const uint8_t> code, uint16_t here, uint16_t next, uint16_t cx, bool repeated) {
    Reader read(code);
    unsigned clocks = 0;
    bool rep = false;
    uint8_t opcode = 0;
    for (;;) {
        opcode = read.next();
        if (opcode == 0xF2 || opcode == 0xF3) {
            rep = true;
        } else if (opcode == 0x26 || opcode == 0x2E || opcode == 0x36 || opcode == 0x3E || opcode == 0xF0) {
            clocks += prefix_clocks;
        } else {
            break;
        }
    }
    const bool word = opcode & 1;
    const auto done = [&](unsigned more) { return Execution{clocks + more, read.length()}; };
    const auto branch = [&](unsigned displacement_bytes, unsigned taken, unsigned not_taken) {
        read.skip(displacement_bytes);
        return done(next == static_cast<uint16_t>(here + read.length()) ? not_taken : taken);
    };
    // A string instruction: its clocks a repetition, and its word transfers a repetition.
    const auto string = [&](unsigned once, unsigned per_repetition, unsigned transfers) {
        const unsigned words = word ? transfers * word_transfer_clocks : 0;
        if (!rep) return done(once + words);
        if (repeated) return done(per_repetition + words);
        return done(rep_start_clocks + (cx == 0 ? 0 : per_repetition + words));
    };
    const unsigned operation = opcode >> 3 & 7;
    if (opcode < 0x40 && (opcode & 7) < 6) {  // ADD, OR, ADC, SBB, AND, SUB, XOR, CMP
        const bool compare = operation == 7;
        switch (opcode & 7) {
        case 0:
        case 1: {
            const Operand operand = read.modrm();
            return done(compare ? by_form(operand, word, 3, 9, 1) : by_form(operand, word, 3, 16, 2));
        }
        case 2:
        case 3:
            return done(by_form(read.modrm(), word, 3, 9, 1));
        default:
            read.skip(word ? 2 : 1);
            return done(4);
        }
    }
    switch (opcode) {
    case 0x06: case 0x0E: case 0x16: case 0x1E:  // PUSH sreg
        return done(10 + word_transfer_clocks);
    case 0x07: case 0x17: case 0x1F:  // POP sreg
        return done(8 + word_transfer_clocks);
    case 0x27: case 0x2F: case 0x37: case 0x3F:  // DAA, DAS, AAA, AAS
        return done(4);
    case 0x80: case 0x81: case 0x82: case 0x83: {
        const Operand operand = read.modrm();
        read.skip(opcode == 0x81 ? 2 : 1);
        return done(operand.reg == 7 ? by_form(operand, word, 4, 10, 1) : by_form(operand, word, 4, 17, 2));
    }
    case 0x84: case 0x85:  // TEST r/m, reg
        return done(by_form(read.modrm(), word, 3, 9, 1));
    case 0x86: case 0x87:  // XCHG r/m, reg
        return done(by_form(read.modrm(), word, 4, 17, 2));
    case 0x88: case 0x89:  // MOV r/m, reg
        return done(by_form(read.modrm(), word, 2, 9, 1));
    case 0x8A: case 0x8B:  // MOV reg, r/m
        return done(by_form(read.modrm(), word, 2, 8, 1));
    case 0x8C:  // MOV r/m, sreg
        return done(by_form(read.modrm(), true, 2, 9, 1));
    case 0x8D:  // LEA
        return done(2 + read.modrm().ea_clocks);
    case 0x8E:  // MOV sreg, r/m
        return done(by_form(read.modrm(), true, 2, 8, 1));
    case 0x8F:  // POP r/m
        return done(by_form(read.modrm(), true, 8 + word_transfer_clocks, 17, 2));
    case 0x98: return done(2);   // CBW
    case 0x99: return done(5);   // CWD
    case 0x9C: return done(10 + word_transfer_clocks);  // PUSHF
    case 0x9D: return done(8 + word_transfer_clocks);   // POPF
    case 0x9E: case 0x9F: return done(4);  // SAHF, LAHF
    case 0xA0: case 0xA1: case 0xA2: case 0xA3:  // MOV between the accumulator and an address
        read.skip(2);
        return done(10 + (word ? word_transfer_clocks : 0));
    case 0xA4: case 0xA5: return string(18, 17, 2);  // MOVS
    case 0xA6: case 0xA7: return string(22, 22, 2);  // CMPS
    case 0xA8: case 0xA9:  // TEST accumulator, immediate
        read.skip(word ? 2 : 1);
        return done(4);
    case 0xAA: case 0xAB: return string(11, 10, 1);  // STOS
    case 0xAC: case 0xAD: return string(12, 13, 1);  // LODS
    case 0xAE: case 0xAF: return string(15, 15, 1);  // SCAS
    case 0xC2:  // RET imm16
        read.skip(2);
        return done(20 + word_transfer_clocks);
    case 0xC3: return done(16 + word_transfer_clocks);  // RET
    case 0xC6: case 0xC7: {  // MOV r/m, immediate
        const Operand operand = read.modrm();
        read.skip(word ? 2 : 1);
        return done(by_form(operand, word, 4, 10, 1));
    }
    case 0xCC: return done(52 + 5 * word_transfer_clocks);  // INT 3: FLAGS, CS and IP pushed, the vector read
    case 0xCD:
        read.skip(1);
        return done(51 + 5 * word_transfer_clocks);
    case 0xD0: case 0xD1:  // shifts and rotates by 1
        return done(by_form(read.modrm(), word, 2, 15, 2));
    case 0xD2: case 0xD3: {  // by CL, four clocks a bit
        const unsigned bits = 4 * (cx & 0xFF);
        return done(by_form(read.modrm(), word, 8 + bits, 20 + bits, 2));
    }
    case 0xD4: read.skip(1); return done(83);  // AAM
    case 0xD5: read.skip(1); return done(60);  // AAD
    case 0xD7: return done(11);                // XLAT
    case 0xE0: return branch(1, 19, 5);  // LOOPNE
    case 0xE1: return branch(1, 18, 6);  // LOOPE
    case 0xE2: return branch(1, 17, 5);  // LOOP
    case 0xE3: return branch(1, 18, 6);  // JCXZ
    case 0xE8: read.skip(2); return done(19 + word_transfer_clocks);  // CALL near
    case 0xE9: read.skip(2); return done(15);
    case 0xEB: read.skip(1); return done(15);
    case 0xF5: case 0xF8: case 0xF9: case 0xFA: case 0xFB: case 0xFC: case 0xFD:
        return done(2);  // CMC, CLC, STC, CLI, STI, CLD, STD
    case 0xF6: case 0xF7: {
        const Operand operand = read.modrm();
        switch (operand.reg) {
        case 0:  // TEST r/m, immediate
            read.skip(word ? 2 : 1);
            return done(by_form(operand, word, 5, 11, 1));
        case 2: case 3: return done(by_form(operand, word, 3, 16, 2));  // NOT, NEG
        case 4: return done(word ? by_form(operand, true, 118, 124, 1) : by_form(operand, false, 70, 76, 1));   // MUL
        case 5: return done(word ? by_form(operand, true, 128, 134, 1) : by_form(operand, false, 80, 86, 1));   // IMUL
        case 6: return done(word ? by_form(operand, true, 144, 150, 1) : by_form(operand, false, 80, 86, 1));   // DIV
        case 7: return done(word ? by_form(operand, true, 165, 171, 1) : by_form(operand, false, 101, 107, 1)); // IDIV
        default: break;
        }
        break;
    }
    case 0xFE: case 0xFF: {
        const Operand operand = read.modrm();
        switch (operand.reg) {
        case 0: case 1: return done(by_form(operand, word, word ? 2 : 3, 15, 2));  // INC, DEC
        case 2: return done(by_form(operand, true, 16 + word_transfer_clocks, 21, 2));  // CALL near through r/m
        case 4: return done(by_form(operand, true, 11, 18, 1));                      // JMP near through r/m
        case 6: return done(by_form(operand, true, 11 + word_transfer_clocks, 16, 2));  // PUSH r/m
        default: break;
        }
        break;
    }
    default:
        if (opcode >= 0x40 && opcode <= 0x4F) return done(2);                          // INC, DEC reg16
        if (opcode >= 0x50 && opcode <= 0x57) return done(11 + word_transfer_clocks);  // PUSH reg16
        if (opcode >= 0x58 && opcode <= 0x5F) return done(8 + word_transfer_clocks);   // POP reg16
        if (opcode >= 0x70 && opcode <= 0x7F) return branch(1, 16, 4);                 // Jcc
        if (opcode >= 0x90 && opcode <= 0x97) return done(3);                          // XCHG AX, reg16; NOP
        if (opcode >= 0xB0 && opcode <= 0xB7) { read.skip(1); return done(4); }        // MOV reg8, immediate
        if (opcode >= 0xB8 && opcode <= 0xBF) { read.skip(2); return done(4); }        // MOV reg16, immediate
        break;
    }
    throw UnknownInstruction("no published timing here for the instruction " + hex(opcode) + "h");
}

void RunClocks::executes(uint16_t offset, uint16_t cx) {
    const std::span<const uint8_t> code = std::span<const uint8_t>(segment_).subspan(offset);
    if (last_) {
        // A key read that found no key runs again when one has come: the
        // emulated PC counts it once, and so does this.
        if (offset == last_->offset && code[0] == 0xCD) return;
        count_last(offset);
    }
    // The same string instruction again at once is its next repetition.
    const bool string = code.size() > 1 && (code[0] == 0xF2 || code[0] == 0xF3);
    last_ = Last{offset, cx, last_ && last_->offset == offset && string};
}

void RunClocks::finish() {
    if (!last_) return;
    const std::span<const uint8_t> code = std::span<const uint8_t>(segment_).subspan(last_->offset);
    count_last(static_cast<uint16_t>(last_->offset + execution(code, last_->offset, 0, last_->cx, false).length));
    last_.reset();
}

void RunClocks::count_last(uint16_t next) {
    const std::span<const uint8_t> code = std::span<const uint8_t>(segment_).subspan(last_->offset);
    const Execution last = execution(code, last_->offset, next, last_->cx, last_->repeated);
    Totals totals = totals_.back();
    totals.clocks += last.clocks;
    if (!last_->repeated) totals.bytes += last.length;
    totals_.push_back(totals);
}

uint64_t RunClocks::lower_bound(uint64_t instructions) const {
    return std::max(execution_clocks(instructions), fetch_clocks_per_byte * code_bytes(instructions));
}

}  // namespace clocks_8088
