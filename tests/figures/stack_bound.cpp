// SPDX-License-Identifier: MIT
#include "tests/figures/stack_bound.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace stack_bound {
namespace {

using linked_viewer::Function;
using linked_viewer::Instruction;
using linked_viewer::Symbol;

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string where(const Function& function, const Instruction& instruction) {
    return linked_viewer::readable_name(function.name) + " at " + hex(instruction.address) + " (" +
           instruction.mnemonic + (instruction.operands.empty() ? "" : " " + instruction.operands) + ")";
}

// Operands split at the commas outside parentheses; AT&T order, the destination last.
std::vector<std::string> operands_of(const Instruction& instruction) {
    std::vector<std::string> operands;
    std::string current;
    int depth = 0;
    for (const char c : instruction.operands) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            operands.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) operands.push_back(current);
    return operands;
}

bool is_stack_pointer(const std::string& operand) { return operand == "%esp" || operand == "%sp"; }

std::optional<uint32_t> immediate(const std::string& operand) {
    if (operand.rfind("$0x", 0) != 0) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(operand.substr(3), nullptr, 16));
}

// The direct target of a call or jump: "c4f <viewer_main>".
std::optional<uint32_t> direct_target(const Instruction& instruction) {
    const std::string& text = instruction.operands;
    uint32_t target = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), target, 16);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return target;
}

// Bytes a push or pop moves: its suffix, or its register's width; 16-bit code
// pushes words by default.
unsigned pushed_bytes(const Instruction& instruction, const std::string& base, const Function& function) {
    const std::string suffix = instruction.mnemonic.substr(base.size());
    if (suffix == "l") return 4;
    if (suffix == "w") return 2;
    if (!suffix.empty()) throw BoundError("cannot follow the stack at " + where(function, instruction));
    if (base == "pushf" || base == "popf") return 2;
    const std::string& operand = instruction.operands;
    if (operand.size() == 4 && operand.rfind("%e", 0) == 0) return 4;
    if (operand.size() == 3 && operand[0] == '%') return 2;  // %bp, %ds
    if (operand.rfind("$", 0) == 0) return 2;
    throw BoundError("cannot tell how much is pushed at " + where(function, instruction));
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool is_conditional_branch(const std::string& mnemonic) {
    return (mnemonic[0] == 'j' && !starts_with(mnemonic, "jmp")) || starts_with(mnemonic, "loop");
}

class Analysis {
public:
    Analysis(const linked_viewer::Listing& listing, std::span<const uint8_t> memory, uint32_t memory_start)
        : memory_(memory), memory_start_(memory_start) {
        for (const Function& function : listing.functions) functions_[function.address] = &function;
        for (const Symbol& symbol : listing.symbols) symbols_[symbol.address] = &symbol;
        // A function whose address the code loads as an immediate may be called
        // through a register; the viewer takes addresses no other way.
        for (const Function& function : listing.functions)
            for (const Instruction& instruction : function.instructions)
                for (const std::string& operand : operands_of(instruction))
                    if (const std::optional<uint32_t> value = immediate(operand); value && functions_.contains(*value))
                        address_taken_.insert(*value);
    }

    Bound bound_of(uint32_t address) {
        if (const auto known = bounds_.find(address); known != bounds_.end()) return known->second;
        const auto found = functions_.find(address);
        if (found == functions_.end()) throw BoundError("a call to " + hex(address) + ", where no function begins");
        const Function& function = *found->second;
        if (std::ranges::find(active_, address) != active_.end()) {
            std::string cycle;
            for (auto it = std::ranges::find(active_, address); it != active_.end(); ++it)
                cycle += linked_viewer::readable_name(functions_.at(*it)->name) + " -> ";
            throw BoundError("the calls have a cycle: " + cycle + linked_viewer::readable_name(function.name));
        }
        active_.push_back(address);
        const Bound bound = walk(function);
        active_.pop_back();
        bounds_[address] = bound;
        return bound;
    }

private:
    // Follows the function's paths from its entry, with the bytes it has pushed
    // at each instruction; every path must agree where paths meet.
    Bound walk(const Function& function) {
        const std::string name = linked_viewer::readable_name(function.name);
        const auto& code = function.instructions;
        std::map<uint32_t, std::size_t> index;
        for (std::size_t i = 0; i < code.size(); ++i) index[code[i].address] = i;
        std::vector<std::optional<unsigned>> depth_at(code.size());
        Bound deepest{0, {name}};
        const auto reach = [&](unsigned depth, const std::vector<std::string>& below) {
            if (depth <= deepest.bytes) return;
            deepest.bytes = depth;
            deepest.chain = {name};
            deepest.chain.insert(deepest.chain.end(), below.begin(), below.end());
        };
        std::vector<std::pair<std::size_t, unsigned>> pending;
        const auto go_on = [&](const Instruction& from, std::optional<std::size_t> to, unsigned depth) {
            if (!to || *to >= code.size()) throw BoundError("runs out of its function at " + where(function, from));
            if (depth_at[*to]) {
                if (*depth_at[*to] != depth)
                    throw BoundError("paths meet with " + std::to_string(*depth_at[*to]) + " and " +
                                     std::to_string(depth) + " bytes pushed at " + where(function, code[*to]));
                return;
            }
            depth_at[*to] = depth;
            pending.emplace_back(*to, depth);
        };
        const auto inside = [&](uint32_t address) -> std::optional<std::size_t> {
            const auto found = index.find(address);
            if (found == index.end()) return std::nullopt;
            return found->second;
        };
        if (code.empty()) throw BoundError(name + " has no instructions");
        depth_at[0] = 0;
        pending.emplace_back(0, 0);
        while (!pending.empty()) {
            const auto [i, depth] = pending.back();
            pending.pop_back();
            const Instruction& instruction = code[i];
            const std::string& mnemonic = instruction.mnemonic;
            const std::vector<std::string> operands = operands_of(instruction);
            const std::optional<std::size_t> next = i + 1 < code.size() ? std::optional(i + 1) : std::nullopt;

            if (starts_with(mnemonic, "push")) {
                const unsigned after = depth + pushed_bytes(instruction, starts_with(mnemonic, "pushf") ? "pushf" : "push", function);
                reach(after, {});
                go_on(instruction, next, after);
            } else if (starts_with(mnemonic, "pop")) {
                const unsigned bytes = pushed_bytes(instruction, starts_with(mnemonic, "popf") ? "popf" : "pop", function);
                if (bytes > depth) throw BoundError("pops more than it pushed at " + where(function, instruction));
                go_on(instruction, next, depth - bytes);
            } else if (starts_with(mnemonic, "call")) {
                // "calll", or a call through a 32-bit register, pushes a 4-byte return address.
                const unsigned return_address =
                    mnemonic == "calll" || starts_with(instruction.operands, "*%e") ? 4 : 2;
                for (const uint32_t target : call_targets(function, instruction)) {
                    const Bound callee = bound_of(target);
                    reach(depth + return_address + callee.bytes, callee.chain);
                }
                go_on(instruction, next, depth);
            } else if (mnemonic == "int") {
                reach(depth + interrupt_frame_bytes, {"an int's frame"});
                go_on(instruction, next, depth);
            } else if (mnemonic == "ret" || mnemonic == "retw" || mnemonic == "retl") {
                if (depth != 0 || !operands.empty())
                    throw BoundError("returns with " + std::to_string(depth) + " bytes pushed at " +
                                     where(function, instruction));
            } else if (starts_with(mnemonic, "jmp")) {
                const std::optional<uint32_t> target = direct_target(instruction);
                if (!target) throw BoundError("an indirect jump at " + where(function, instruction));
                if (const auto to = inside(*target)) {
                    go_on(instruction, to, depth);
                } else {  // a tail call: the callee returns for this function
                    const Bound callee = bound_of(*target);
                    reach(depth + callee.bytes, callee.chain);
                }
            } else if (is_conditional_branch(mnemonic)) {
                const std::optional<uint32_t> target = direct_target(instruction);
                if (!target) throw BoundError("cannot follow the branch at " + where(function, instruction));
                if (const auto to = inside(*target)) {
                    go_on(instruction, to, depth);
                } else {  // a tail call taken on a condition
                    const Bound callee = bound_of(*target);
                    reach(depth + callee.bytes, callee.chain);
                }
                go_on(instruction, next, depth);
            } else if ((mnemonic == "add" || mnemonic == "sub" || mnemonic == "addl" || mnemonic == "subl" ||
                        mnemonic == "addw" || mnemonic == "subw") &&
                       operands.size() == 2 && is_stack_pointer(operands[1])) {
                const std::optional<uint32_t> amount = immediate(operands[0]);
                if (!amount) throw BoundError("cannot follow the stack at " + where(function, instruction));
                if (mnemonic[0] == 's') {
                    reach(depth + *amount, {});
                    go_on(instruction, next, depth + *amount);
                } else {
                    if (*amount > depth) throw BoundError("frees more than it took at " + where(function, instruction));
                    go_on(instruction, next, depth - *amount);
                }
            } else if (mnemonic == "movzwl" && instruction.operands == "%sp,%esp") {
                go_on(instruction, next, depth);  // clears ESP's upper half; SP stays
            } else if (changes_stack_pointer(instruction, operands)) {
                throw BoundError("cannot follow the stack at " + where(function, instruction));
            } else {
                go_on(instruction, next, depth);
            }
        }
        return deepest;
    }

    static bool changes_stack_pointer(const Instruction& instruction, const std::vector<std::string>& operands) {
        static const char* const unfollowed[] = {"leave", "enter", "lss", "pusha", "popa", "iret", "lret",
                                                 "lcall", "ljmp", "int3", "into", "(bad)", "sysenter"};
        for (const char* name : unfollowed)
            if (starts_with(instruction.mnemonic, name)) return true;
        if (starts_with(instruction.mnemonic, "xchg"))
            return std::ranges::any_of(operands, is_stack_pointer);
        return !operands.empty() && is_stack_pointer(operands.back());
    }

    // A direct call's target; for a call through a register, every function
    // whose address the code takes; or the entries of the table an indirect
    // call reads: "*0xecc(,%edx,4)" calls through the 4-byte entries of the
    // table at 0xECC; its symbol's size says how many there are. Zero entries
    // are places the code never calls through.
    std::vector<uint32_t> call_targets(const Function& function, const Instruction& instruction) const {
        if (const std::optional<uint32_t> target = direct_target(instruction)) return {*target};
        static const std::regex register_call(R"(^\*%e?[a-z]{2}$)");
        if (std::regex_match(instruction.operands, register_call)) {
            if (address_taken_.empty())
                throw BoundError("a call through a register, and no function's address is taken, at " +
                                 where(function, instruction));
            return {address_taken_.begin(), address_taken_.end()};
        }
        static const std::regex table_call(R"(^\*0x([0-9a-f]+)\(,%e?[a-z]+,([124])\)$)");
        std::smatch match;
        if (!std::regex_match(instruction.operands, match, table_call))
            throw BoundError("an indirect call that no table resolves at " + where(function, instruction));
        const auto table = static_cast<uint32_t>(std::stoul(match[1], nullptr, 16));
        const auto width = static_cast<uint32_t>(std::stoul(match[2]));
        const auto symbol = symbols_.find(table);
        if (symbol == symbols_.end() || symbol->second->size == 0 || symbol->second->code)
            throw BoundError("the call table at " + hex(table) + " has no data symbol with a size, at " +
                             where(function, instruction));
        if (table < memory_start_ || table + symbol->second->size > memory_start_ + memory_.size())
            throw BoundError("the call table at " + hex(table) + " lies outside the viewer area");
        std::vector<uint32_t> targets;
        for (uint32_t offset = 0; offset + width <= symbol->second->size; offset += width) {
            uint32_t entry = 0;
            for (uint32_t byte = 0; byte < width; ++byte)
                entry |= uint32_t{memory_[table - memory_start_ + offset + byte]} << (8 * byte);
            if (entry != 0) targets.push_back(entry);
        }
        return targets;
    }

    std::span<const uint8_t> memory_;
    uint32_t memory_start_;
    std::map<uint32_t, const Function*> functions_;
    std::map<uint32_t, const Symbol*> symbols_;
    std::set<uint32_t> address_taken_;
    std::map<uint32_t, Bound> bounds_;
    std::vector<uint32_t> active_;  // the calls being followed, for cycles
};

}  // namespace

Bound deepest_stack(const linked_viewer::Listing& listing, std::span<const uint8_t> memory, uint32_t memory_start,
                    const Entry& entry) {
    const auto root = std::ranges::find(listing.functions, entry.function, &Function::name);
    if (root == listing.functions.end()) throw BoundError("no function " + entry.function + " in the code");
    Analysis analysis(listing, memory, memory_start);
    Bound bound = analysis.bound_of(root->address);
    bound.bytes += entry.return_address_bytes;
    return bound;
}

}  // namespace stack_bound
