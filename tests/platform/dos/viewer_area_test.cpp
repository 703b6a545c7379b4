// SPDX-License-Identifier: MIT
// The linked DOS viewer area, as no run of it can show it: every instruction
// of its code exists on the 8086, told by its bytes (the assembler's .arch
// refuses the rest, and this holds the linked result to it); the area keeps
// within the room its first form took, so that the document keeps its room;
// and each table, text and limit it holds is the one the C++ core holds.
#include "commands/command_keys.h"
#include "commands/go_to_line.h"
#include "display/page_display.h"
#include "emulator/missing_on_8086.h"
#include "image/viewer_area.h"
#include "input/field_editor.h"
#include "services/key_codes.h"
#include "services/viewer_values.h"
#include "tests/figures/linked_viewer.h"
#include "tests/figures/viewer_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using linked_viewer::SymbolKind;

const linked_viewer::Listing& listing() {
    static const linked_viewer::Listing read = linked_viewer::read_listing(viewer_stack::viewer_elf());
    return read;
}

std::string hex(uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

TEST(ViewerArea, HoldsOnlyInstructionsOfThe8086) {
    std::string foreign;
    std::size_t instructions = 0;
    for (const linked_viewer::Routine& routine : listing().routines) {
        for (const linked_viewer::Instruction& instruction : routine.instructions) {
            ++instructions;
            if (const auto missing = emu::missing_on_8086(instruction.bytes))
                foreign += "\n  " + hex(instruction.address) + " in " + routine.name + ": " + *missing;
        }
    }
    EXPECT_GT(instructions, 0u);
    EXPECT_TRUE(foreign.empty()) << "instructions the 8086 lacks:" << foreign;
}

// The room the first form of the viewer took: the document block at 0x0CEF.
constexpr std::size_t largest_viewer_area = 2738;

TEST(ViewerArea, KeepsWithinTheRoomOfItsFirstForm) {
    EXPECT_LE(viewer_area::bytes().size(), largest_viewer_area);
    EXPECT_EQ(viewer_area::block_address(), viewer_area::start_address + viewer_area::bytes().size());
    EXPECT_LT(viewer_area::code_end(), viewer_area::block_address());
}

// The bytes of a data item of the area, by its symbol.
std::vector<uint8_t> item(std::string_view name) {
    const linked_viewer::Symbol& symbol = linked_viewer::symbol_named(listing(), name, SymbolKind::data);
    const std::span<const uint8_t> area = viewer_area::bytes();
    return {area.begin() + (symbol.address - viewer_area::start_address),
            area.begin() + (symbol.address - viewer_area::start_address + symbol.size)};
}

std::vector<uint8_t> text_bytes(std::string_view text, bool nul_ended) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (nul_ended) bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> empty_field(uint8_t cells) {
    std::vector<uint8_t> bytes(cells + 2u, 0);
    bytes[0] = cells;
    return bytes;
}

uint32_t absolute(std::string_view name) {
    return linked_viewer::symbol_named(listing(), name, SymbolKind::absolute).address;
}

// Whether the routine or entry of that name is where each entry of the table
// leads, one name an entry; several names may share a place.
testing::AssertionResult leads_to(std::string_view table, const std::vector<std::string>& names) {
    const std::vector<uint8_t> bytes = item(table);
    if (bytes.size() != 2 * names.size())
        return testing::AssertionFailure() << table << " holds " << bytes.size() / 2 << " entries, not " << names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const uint32_t address = bytes[2 * i] | bytes[2 * i + 1] << 8;
        const bool named = std::ranges::any_of(listing().symbols, [&](const linked_viewer::Symbol& symbol) {
            return (symbol.kind == SymbolKind::routine || symbol.kind == SymbolKind::entry) &&
                   symbol.address == address && symbol.name == names[i];
        });
        if (!named) return testing::AssertionFailure() << table << "'s entry " << i << " leads to " << hex(address)
                                                       << ", not to " << names[i];
    }
    return testing::AssertionSuccess();
}

TEST(ViewerArea, HoldsTheTablesTextsAndLimitsOfTheCore) {
    EXPECT_EQ(item("command_keys"), std::vector<uint8_t>(std::begin(command_keys), std::end(command_keys)));
#define VIEWER_COMMAND_NAME(command, key) #command,
    std::vector<std::string> commands = {VIEWER_COMMANDS(VIEWER_COMMAND_NAME) "jump_to_anchor"};
    EXPECT_TRUE(leads_to("command_entries", commands));

    std::vector<uint8_t> edit_keys;
    std::vector<std::string> edit_actions;
#define VIEWER_EDIT_ROW(action, part, code)                                    \
    edit_keys.insert(edit_keys.end(), {part::code, #part == std::string("scan")}); \
    edit_actions.push_back("edit_" #action);
    VIEWER_EDIT_KEYS(VIEWER_EDIT_ROW)
    edit_actions.push_back("edit_typing");
    EXPECT_EQ(item("edit_keys"), edit_keys);
    EXPECT_TRUE(leads_to("edit_actions", edit_actions));

    std::vector<uint8_t> grammar;
#define VIEWER_STEP_VALUE(name, value) constexpr uint8_t name = value;
    VIEWER_NUMBER_STEPS(VIEWER_STEP_VALUE)
#define VIEWER_GRAMMAR_ROW(s, n, d, o, digit_s, digit_n, digit_d, digit_o) \
    grammar.insert(grammar.end(), {s, n, d, o, digit_s, digit_n, digit_d, digit_o});
    VIEWER_NUMBER_GRAMMAR(VIEWER_GRAMMAR_ROW)
    EXPECT_EQ(item("number_grammar"), grammar);

    std::vector<uint8_t> banner(screen::columns, 0);
    std::ranges::copy(std::string_view(viewer_text::notice), banner.begin() + screen::notice_column);
    EXPECT_EQ(item("banner"), banner);
    EXPECT_EQ(item("status_line"), text_bytes(viewer_text::status_text, false));
    EXPECT_EQ(item("print_prompt"), text_bytes(viewer_text::print_prompt, false));
    EXPECT_EQ(item("find_label"), text_bytes(viewer_text::find_label, true));
    EXPECT_EQ(item("line_number_label"), text_bytes(viewer_text::line_number_label, true));
    EXPECT_EQ(item("file_name_field"), empty_field(viewer_limit::file_name_cells));
    EXPECT_EQ(item("search_field"), empty_field(viewer_limit::search_cells));
    EXPECT_EQ(item("line_number_field"), empty_field(viewer_limit::line_number_cells));
    EXPECT_EQ(item("current_attribute"), std::vector<uint8_t>{text_attribute::light_grey_on_black});

#define VIEWER_LIMIT_CHECK(type, name, value) EXPECT_EQ(absolute(#name), static_cast<uint32_t>(viewer_limit::name)) << #name;
    VIEWER_LIMITS(VIEWER_LIMIT_CHECK)
#define VIEWER_PLACE_CHECK(name, value) EXPECT_EQ(absolute(#name), uint32_t{screen::name}) << #name;
    VIEWER_SCREEN_PLACES(VIEWER_PLACE_CHECK)
}

}  // namespace
