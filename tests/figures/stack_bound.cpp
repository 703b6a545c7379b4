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

using linked_viewer::Instruction;
using linked_viewer::Routine;
using linked_viewer::Symbol;
using linked_viewer::SymbolKind;

constexpr unsigned word_bytes = 2;  // a push, a pop, a near call's return address

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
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

std::optional<uint32_t> immediate(const std::string& operand) {
    if (operand.rfind("$0x", 0) != 0) return std::nullopt;
    return static_cast<uint32_t>(std::stoul(operand.substr(3), nullptr, 16));
}

// The direct target of a call or jump: "25d <read_command_key>".
std::optional<uint32_t> direct_target(const Instruction& instruction) {
    const std::string& text = instruction.operands;
    uint32_t target = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), target, 16);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return target;
}

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool is_conditional_branch(const std::string& mnemonic) {
    return (mnemonic[0] == 'j' && !starts_with(mnemonic, "jmp")) || starts_with(mnemonic, "loop");
}

bool is_stack_pointer(const std::string& operand) { return operand == "%sp"; }

class Analysis {
public:
    Analysis(const linked_viewer::Listing& listing, std::span<const uint8_t> memory, uint32_t memory_start)
        : routines_(listing.routines), memory_(memory), memory_start_(memory_start) {
        for (std::size_t r = 0; r < routines_.size(); ++r)
            for (std::size_t i = 0; i < routines_[r].instructions.size(); ++i)
                places_[routines_[r].instructions[i].address] = {r, i};
        for (const Symbol& symbol : listing.symbols) {
            if (symbol.kind == SymbolKind::data) tables_[symbol.address] = &symbol;
            if (symbol.kind == SymbolKind::entry && !names_.contains(symbol.address)) names_[symbol.address] = symbol.name;
        }
        for (const Routine& routine : routines_) names_[routine.address] = routine.name;
        // A call through a register may reach any place whose address the code
        // loads into that register; the viewer takes addresses no other way.
        for (const Routine& routine : routines_)
            for (const Instruction& instruction : routine.instructions) {
                const std::vector<std::string> operands = operands_of(instruction);
                if (instruction.mnemonic != "mov" || operands.size() != 2) continue;
                if (const std::optional<uint32_t> value = immediate(operands[0]); value && places_.contains(*value))
                    loaded_[operands[1]].insert(*value);
            }
    }

    Bound bound_at(uint32_t address) {
        if (const auto known = bounds_.find(address); known != bounds_.end()) return known->second;
        if (!places_.contains(address)) throw BoundError("a call to " + hex(address) + ", where no routine has an instruction");
        if (std::ranges::find(active_, address) != active_.end()) {
            std::string cycle;
            for (auto it = std::ranges::find(active_, address); it != active_.end(); ++it) cycle += name_at(*it) + " -> ";
            throw BoundError("the calls have a cycle: " + cycle + name_at(address));
        }
        active_.push_back(address);
        const Bound bound = walk(address);
        active_.pop_back();
        bounds_[address] = bound;
        return bound;
    }

    std::string name_at(uint32_t address) const {
        if (const auto named = names_.find(address); named != names_.end()) return named->second;
        const auto [r, i] = places_.at(address);
        return routines_[r].name + "+" + hex(address - routines_[r].address);
    }

private:
    struct Place {
        std::size_t routine;
        std::size_t instruction;
    };

    std::string where(const Routine& routine, const Instruction& instruction) const {
        return routine.name + " at " + hex(instruction.address) + " (" + instruction.mnemonic +
               (instruction.operands.empty() ? "" : " " + instruction.operands) + ")";
    }

    // Follows the routine's paths from the entry at address, with the bytes
    // pushed at each instruction; every path must agree where paths meet.
    Bound walk(uint32_t address) {
        const Place start = places_.at(address);
        const Routine& routine = routines_[start.routine];
        const auto& code = routine.instructions;
        std::vector<std::optional<unsigned>> depth_at(code.size());
        Bound deepest{0, {name_at(address)}};
        const auto reach = [&](unsigned depth, const std::vector<std::string>& below) {
            if (depth <= deepest.bytes) return;
            deepest.bytes = depth;
            deepest.chain = {name_at(address)};
            deepest.chain.insert(deepest.chain.end(), below.begin(), below.end());
        };
        // A jump out of the routine, or the run on into the next one, hands
        // over for good: the place it lands returns for this routine.
        const auto hand_over = [&](const Instruction& from, uint32_t target, unsigned depth) {
            if (depth != 0)
                throw BoundError("leaves with " + std::to_string(depth) + " bytes pushed at " + where(routine, from));
            const Bound callee = bound_at(target);
            reach(callee.bytes, callee.chain);
        };
        std::vector<std::pair<std::size_t, unsigned>> pending;
        const auto go_on = [&](std::size_t to, unsigned depth) {
            if (depth_at[to]) {
                if (*depth_at[to] != depth)
                    throw BoundError("paths meet with " + std::to_string(*depth_at[to]) + " and " +
                                     std::to_string(depth) + " bytes pushed at " + where(routine, code[to]));
                return;
            }
            depth_at[to] = depth;
            pending.emplace_back(to, depth);
        };
        const auto next_of = [&](std::size_t i, unsigned depth) {
            if (i + 1 < code.size()) return go_on(i + 1, depth);
            const uint32_t end = routine.address + routine.size;
            if (!places_.contains(end)) throw BoundError("runs out of its routine at " + where(routine, code[i]));
            hand_over(code[i], end, depth);
        };
        const auto branch = [&](const Instruction& from, uint32_t target, unsigned depth) {
            const auto found = places_.find(target);
            if (found != places_.end() && found->second.routine == start.routine) return go_on(found->second.instruction, depth);
            hand_over(from, target, depth);
        };
        depth_at[start.instruction] = 0;
        pending.emplace_back(start.instruction, 0);
        while (!pending.empty()) {
            const auto [i, depth] = pending.back();
            pending.pop_back();
            const Instruction& instruction = code[i];
            const std::string& mnemonic = instruction.mnemonic;
            const std::vector<std::string> operands = operands_of(instruction);

            if (starts_with(mnemonic, "push")) {
                reach(depth + word_bytes, {});
                next_of(i, depth + word_bytes);
            } else if (starts_with(mnemonic, "pop")) {
                if (depth < word_bytes) throw BoundError("pops more than it pushed at " + where(routine, instruction));
                next_of(i, depth - word_bytes);
            } else if (mnemonic == "call") {
                for (const uint32_t target : indirect_or_direct_targets(routine, instruction)) {
                    const Bound callee = bound_at(target);
                    reach(depth + word_bytes + callee.bytes, callee.chain);
                }
                next_of(i, depth);
            } else if (mnemonic == "int") {
                reach(depth + interrupt_frame_bytes, {"an int's frame"});
                next_of(i, depth);
            } else if (mnemonic == "ret") {
                if (depth != 0 || !operands.empty())
                    throw BoundError("returns with " + std::to_string(depth) + " bytes pushed at " +
                                     where(routine, instruction));
            } else if (mnemonic == "jmp") {
                for (const uint32_t target : indirect_or_direct_targets(routine, instruction))
                    branch(instruction, target, depth);
            } else if (is_conditional_branch(mnemonic)) {
                const std::optional<uint32_t> target = direct_target(instruction);
                if (!target) throw BoundError("cannot follow the branch at " + where(routine, instruction));
                branch(instruction, *target, depth);
                next_of(i, depth);
            } else if ((mnemonic == "add" || mnemonic == "sub") && operands.size() == 2 && is_stack_pointer(operands[1])) {
                const std::optional<uint32_t> amount = immediate(operands[0]);
                if (!amount) throw BoundError("cannot follow the stack at " + where(routine, instruction));
                if (mnemonic == "sub") {
                    reach(depth + *amount, {});
                    next_of(i, depth + *amount);
                } else {
                    if (*amount > depth) throw BoundError("frees more than it took at " + where(routine, instruction));
                    next_of(i, depth - *amount);
                }
            } else if (changes_stack_pointer(instruction, operands)) {
                throw BoundError("cannot follow the stack at " + where(routine, instruction));
            } else {
                next_of(i, depth);
            }
        }
        return deepest;
    }

    static bool changes_stack_pointer(const Instruction& instruction, const std::vector<std::string>& operands) {
        static const char* const unfollowed[] = {"iret", "lret", "lcall", "ljmp", "int3", "into", "(bad)"};
        for (const char* name : unfollowed)
            if (starts_with(instruction.mnemonic, name)) return true;
        if (starts_with(instruction.mnemonic, "xchg")) return std::ranges::any_of(operands, is_stack_pointer);
        return !operands.empty() && is_stack_pointer(operands.back());
    }

    // A direct target; for a call or jump through a register, every place the
    // code loads into it; for one through memory, the entries of the table at
    // the displacement, "*0x98c(%bx)", two bytes each, as its data symbol's
    // size counts them. Zero entries are places nothing goes through.
    std::vector<uint32_t> indirect_or_direct_targets(const Routine& routine, const Instruction& instruction) const {
        if (const std::optional<uint32_t> target = direct_target(instruction)) return {*target};
        static const std::regex register_operand(R"(^\*(%[a-z]{2})$)");
        static const std::regex table_operand(R"(^\*0x([0-9a-f]+)\(%(bx|si|di|bp)\)$)");
        std::smatch match;
        if (std::regex_match(instruction.operands, match, register_operand)) {
            const auto loaded = loaded_.find(match[1]);
            if (loaded == loaded_.end())
                throw BoundError("an indirect " + instruction.mnemonic + " through a register no code address is "
                                 "loaded into, at " + where(routine, instruction));
            return {loaded->second.begin(), loaded->second.end()};
        }
        if (!std::regex_match(instruction.operands, match, table_operand))
            throw BoundError("an indirect " + instruction.mnemonic + " that no table resolves at " +
                             where(routine, instruction));
        const auto table = static_cast<uint32_t>(std::stoul(match[1], nullptr, 16));
        const auto symbol = tables_.find(table);
        if (symbol == tables_.end() || symbol->second->size == 0)
            throw BoundError("the table at " + hex(table) + " has no data symbol with a size, at " +
                             where(routine, instruction));
        if (table < memory_start_ || table + symbol->second->size > memory_start_ + memory_.size())
            throw BoundError("the table at " + hex(table) + " lies outside the viewer area");
        std::vector<uint32_t> targets;
        for (uint32_t offset = 0; offset + word_bytes <= symbol->second->size; offset += word_bytes) {
            const uint32_t at = table - memory_start_ + offset;
            const uint32_t entry = memory_[at] | uint32_t{memory_[at + 1]} << 8;
            if (entry != 0) targets.push_back(entry);
        }
        return targets;
    }

    const std::vector<Routine>& routines_;
    std::span<const uint8_t> memory_;
    uint32_t memory_start_;
    std::map<uint32_t, Place> places_;
    std::map<uint32_t, const Symbol*> tables_;
    std::map<uint32_t, std::string> names_;
    std::map<std::string, std::set<uint32_t>> loaded_;
    std::map<uint32_t, Bound> bounds_;
    std::vector<uint32_t> active_;  // the places being followed, for cycles
};

}  // namespace

Bound deepest_stack(const linked_viewer::Listing& listing, std::span<const uint8_t> memory, uint32_t memory_start,
                    const Entry& entry) {
    const auto root = std::ranges::find(listing.routines, entry.routine, &Routine::name);
    if (root == listing.routines.end()) throw BoundError("no routine " + entry.routine + " in the code");
    Analysis analysis(listing, memory, memory_start);
    Bound bound = analysis.bound_at(root->address);
    bound.bytes += entry.return_address_bytes;
    return bound;
}

}  // namespace stack_bound
