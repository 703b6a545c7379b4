// SPDX-License-Identifier: MIT
#include "tests/figures/linked_viewer.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

namespace linked_viewer {
namespace {

// A command's whole standard output; a command that fails is an error.
class CommandOutput {
public:
    explicit CommandOutput(const std::string& command) : command_(command), pipe_(popen(command.c_str(), "r")) {
        if (!pipe_) throw ListingError("cannot run: " + command);
    }
    ~CommandOutput() {
        if (pipe_) pclose(pipe_);
    }
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;

    std::string read_all() {
        std::string output;
        char buffer[4096];
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe_)) > 0;) output.append(buffer, count);
        const int status = pclose(pipe_);
        pipe_ = nullptr;
        if (status != 0) throw ListingError("failed: " + command_);
        return output;
    }

private:
    std::string command_;
    FILE* pipe_;
};

std::string output_of(const std::string& command) { return CommandOutput(command).read_all(); }

std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";
    for (const char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

uint32_t hex_number(const std::string& digits, std::string_view line) {
    if (digits.empty() || digits.find_first_not_of("0123456789abcdef") != std::string::npos)
        throw ListingError("no hexadecimal number in: " + std::string(line));
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

}  // namespace

std::vector<Symbol> parse_symbols(std::string_view objdump_symbols) {
    // "0000023d g     F .text\t00000020 viewer_start": address, seven flag
    // characters, section, size, name.
    static const std::regex row(R"(^([0-9a-f]+) (.{7}) (\S+)\t([0-9a-f]+) (\S+)$)");
    std::vector<Symbol> symbols;
    std::istringstream lines{std::string(objdump_symbols)};
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        const std::string flags = match[2];
        const std::string section = match[3];
        Symbol symbol;
        symbol.name = match[5];
        symbol.address = hex_number(match[1], line);
        symbol.size = hex_number(match[4], line);
        if (section == "*ABS*") {
            symbol.kind = SymbolKind::absolute;
        } else if (section == ".text") {
            symbol.kind = flags[6] == 'F' ? SymbolKind::routine : SymbolKind::entry;
        } else if (section == ".data") {
            symbol.kind = SymbolKind::data;
        } else {
            continue;  // the file names, the sections themselves
        }
        if (symbol.kind != SymbolKind::routine && flags[6] == 'f') continue;  // a file's name
        symbols.push_back(symbol);
    }
    return symbols;
}

std::vector<Instruction> parse_disassembly(std::string_view objdump_output) {
    std::vector<Instruction> instructions;
    std::istringstream lines{std::string(objdump_output)};
    for (std::string line; std::getline(lines, line);) {
        // " 23d:\tfc                      \tcld": the address, the bytes, the instruction.
        const std::size_t colon = line.find(":\t");
        if (line.empty() || line[0] != ' ' || colon == std::string::npos) continue;
        const std::size_t first = line.find_first_not_of(' ');
        Instruction instruction;
        instruction.address = hex_number(line.substr(first, colon - first), line);
        const std::size_t text_tab = line.find('\t', colon + 2);
        std::istringstream bytes(line.substr(colon + 2, text_tab == std::string::npos ? std::string::npos
                                                                                       : text_tab - colon - 2));
        for (std::string byte; bytes >> byte;) instruction.bytes.push_back(static_cast<uint8_t>(hex_number(byte, line)));
        if (text_tab == std::string::npos) throw ListingError("an instruction's bytes run over a line: " + line);
        const std::string text = line.substr(text_tab + 1);
        const std::size_t gap = text.find_first_of(" \t");
        instruction.mnemonic = text.substr(0, gap);
        if (gap != std::string::npos) {
            const std::size_t operands = text.find_first_not_of(" \t", gap);
            if (operands != std::string::npos) instruction.operands = text.substr(operands);
        }
        instructions.push_back(instruction);
    }
    return instructions;
}

std::vector<Routine> routines_of(const std::vector<Symbol>& symbols, const std::vector<Instruction>& instructions) {
    std::vector<Routine> routines;
    for (const Symbol& symbol : symbols)
        if (symbol.kind == SymbolKind::routine) routines.push_back({symbol.name, symbol.address, symbol.size, {}});
    std::ranges::sort(routines, {}, &Routine::address);
    for (const Instruction& instruction : instructions) {
        const auto after = std::ranges::upper_bound(routines, instruction.address, {}, &Routine::address);
        if (after == routines.begin() || instruction.address >= (after - 1)->address + (after - 1)->size)
            throw ListingError("an instruction at " + std::to_string(instruction.address) + " lies in no routine");
        (after - 1)->instructions.push_back(instruction);
    }
    return routines;
}

Listing read_listing(const std::filesystem::path& elf) {
    if (!std::filesystem::is_regular_file(elf)) throw ListingError("no viewer ELF file at " + elf.string());
    Listing listing;
    listing.symbols = parse_symbols(output_of("objdump -t " + quoted(elf)));
    listing.routines = routines_of(
        listing.symbols, parse_disassembly(output_of("objdump -d -m i8086 --insn-width=8 " + quoted(elf))));
    return listing;
}

const Symbol& symbol_named(const Listing& listing, std::string_view name, SymbolKind kind) {
    const auto found = std::ranges::find_if(
        listing.symbols, [&](const Symbol& symbol) { return symbol.name == name && symbol.kind == kind; });
    if (found == listing.symbols.end()) throw ListingError("the viewer has no symbol " + std::string(name));
    return *found;
}

}  // namespace linked_viewer
