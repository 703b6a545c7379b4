// SPDX-License-Identifier: MIT
// The linked DOS viewer as its ELF file shows it to binutils: its symbols
// (objdump -t) and its code as 8086 instructions with their bytes (objdump
// -d), gathered into its routines, for the figures report, the stack bound
// and the checks of the viewer area.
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

enum class SymbolKind {
    routine,   // a function symbol of the code, with its size
    entry,     // a further place in the code a routine is entered
    data,      // an item of the static data
    absolute,  // a value the assembly names: a key, a limit, a size
};

struct Symbol {
    std::string name;
    uint32_t address = 0;  // or the value, for an absolute symbol
    uint32_t size = 0;
    SymbolKind kind = SymbolKind::data;
};

struct Instruction {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;
    std::string mnemonic;  // "call", "push", "repnz"
    std::string operands;  // as objdump writes them: "$0x8be,%di", "25d <read_command_key>"
};

struct Routine {
    std::string name;
    uint32_t address = 0;
    uint32_t size = 0;
    std::vector<Instruction> instructions;
};

struct Listing {
    std::vector<Symbol> symbols;
    std::vector<Routine> routines;  // in address order, every instruction in one
};

// Runs objdump on the viewer's ELF file.
Listing read_listing(const std::filesystem::path& elf);

// The pieces, for tests: `objdump -t` output, `objdump -d` output, and the
// instructions gathered into the routines that the symbols give; an
// instruction outside every routine is an error.
std::vector<Symbol> parse_symbols(std::string_view objdump_symbols);
std::vector<Instruction> parse_disassembly(std::string_view objdump_output);
std::vector<Routine> routines_of(const std::vector<Symbol>& symbols, const std::vector<Instruction>& instructions);

// The symbol of that name and kind; an error when there is none.
const Symbol& symbol_named(const Listing& listing, std::string_view name, SymbolKind kind);

}  // namespace linked_viewer
