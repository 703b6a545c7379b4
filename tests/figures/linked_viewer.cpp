// SPDX-License-Identifier: MIT
#include "tests/figures/linked_viewer.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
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

std::vector<Symbol> parse_symbols(std::string_view nm_output) {
    std::vector<Symbol> symbols;
    std::istringstream lines{std::string(nm_output)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, size_or_type, type_or_name, name;
        if (!(fields >> address >> size_or_type >> type_or_name)) continue;
        Symbol symbol;
        symbol.address = hex_number(address, line);
        std::string type;
        if (fields >> name) {  // address, size, type, name
            symbol.size = hex_number(size_or_type, line);
            type = type_or_name;
        } else {  // address, type, name: no size
            type = size_or_type;
            name = type_or_name;
        }
        symbol.name = name;
        symbol.code = type == "t" || type == "T";
        symbols.push_back(symbol);
    }
    return symbols;
}

std::vector<Function> parse_disassembly(std::string_view objdump_output) {
    std::vector<Function> functions;
    std::istringstream lines{std::string(objdump_output)};
    for (std::string line; std::getline(lines, line);) {
        // "0000023d <viewer_start>:" opens a function.
        if (!line.empty() && line.back() == ':' && line.find(" <") != std::string::npos && line[0] != ' ') {
            const std::size_t open = line.find(" <");
            Function function;
            function.address = hex_number(line.substr(0, open), line);
            function.name = line.substr(open + 2, line.size() - open - 4);
            functions.push_back(function);
            continue;
        }
        // " 23d:\tcld" is an instruction of the last function.
        const std::size_t colon = line.find(":\t");
        if (line.empty() || line[0] != ' ' || colon == std::string::npos) continue;
        if (functions.empty()) throw ListingError("an instruction before any function: " + line);
        std::size_t first = line.find_first_not_of(' ');
        Instruction instruction;
        instruction.address = hex_number(line.substr(first, colon - first), line);
        const std::string text = line.substr(colon + 2);
        const std::size_t gap = text.find_first_of(" \t");
        instruction.mnemonic = text.substr(0, gap);
        if (gap != std::string::npos) {
            const std::size_t operands = text.find_first_not_of(" \t", gap);
            if (operands != std::string::npos) instruction.operands = text.substr(operands);
        }
        functions.back().instructions.push_back(instruction);
    }
    return functions;
}

Listing read_listing(const std::filesystem::path& elf) {
    if (!std::filesystem::is_regular_file(elf)) throw ListingError("no viewer ELF file at " + elf.string());
    Listing listing;
    listing.symbols = parse_symbols(output_of("nm -S --defined-only " + quoted(elf)));
    listing.functions =
        parse_disassembly(output_of("objdump -d -m i386 -M data16,addr16 --no-show-raw-insn " + quoted(elf)));
    return listing;
}

std::string readable_name(const std::string& name) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                           std::free);
    std::string text = status == 0 && demangled ? std::string(demangled.get()) : name;
    const std::string anonymous = "(anonymous namespace)::";
    for (std::size_t at; (at = text.find(anonymous)) != std::string::npos;) text.erase(at, anonymous.size());
    return text;
}

}  // namespace linked_viewer
