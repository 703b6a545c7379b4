// SPDX-License-Identifier: MIT
// The linked DOS viewer as its ELF file shows it to binutils: its symbols with
// their sizes (nm) and the disassembly of its code as 16-bit code (objdump),
// for the figures report and the stack bound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace linked_viewer {

// Reading the ELF file failed, or a tool's output made no sense.
struct ListingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Symbol {
    std::string name;     // as the linker knows it (mangled)
    uint32_t address = 0;
    uint32_t size = 0;    // 0 where the symbol gives none
    bool code = false;    // in .text
};

struct Instruction {
    uint32_t address = 0;
    std::string mnemonic;  // "calll", "push", "jne"
    std::string operands;  // as objdump writes them: "$0x8,%esp", "c4f <viewer_main>"
};

struct Function {
    std::string name;
    uint32_t address = 0;
    std::vector<Instruction> instructions;
};

struct Listing {
    std::vector<Symbol> symbols;
    std::vector<Function> functions;
};

// Runs nm and objdump on the viewer's ELF file.
Listing read_listing(const std::filesystem::path& elf);

// The pieces, for tests: `nm -S` output and `objdump -d --no-show-raw-insn` output.
std::vector<Symbol> parse_symbols(std::string_view nm_output);
std::vector<Function> parse_disassembly(std::string_view objdump_output);

// "edit_field(unsigned char*)" for "_Z10edit_fieldPh", without "(anonymous namespace)::".
std::string readable_name(const std::string& name);

}  // namespace linked_viewer
