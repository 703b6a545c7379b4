// SPDX-License-Identifier: MIT
// The builder's checks and block building on any bytes: a document is refused
// at the first of its faults, each placed inside it, or becomes a text of CR
// LF lines; that text is refused as too large at a place in it exactly when it
// needs more than the room, or becomes a program whose block holds the text
// and its line table, which the loader takes.
// The first two bytes give the size of a stand-in viewer area, so that short
// inputs reach the segment's limits too.
#include "emulator/emulator_errors.h"
#include "emulator/mz_loader.h"
#include "document/document_block.h"
#include "image/image_builder.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace {

using fuzz::require;

using line_break::cr;
using line_break::lf;
constexpr uint8_t end_of_file_mark = 0x1A;
constexpr uint16_t prefix_segment = 0x1000;

// The raw bytes as the text keeps them: line ends as LF alone, one trailing
// end-of-file mark dropped, a last line end added.
std::vector<uint8_t> lines_without_cr(std::span<const uint8_t> bytes, bool raw) {
    if (raw && !bytes.empty() && bytes.back() == end_of_file_mark) bytes = bytes.first(bytes.size() - 1);
    std::vector<uint8_t> lines;
    std::ranges::copy_if(bytes, std::back_inserter(lines), [](uint8_t byte) { return byte != cr; });
    if (raw && !lines.empty() && lines.back() != lf) lines.push_back(lf);
    return lines;
}

// Faults come in the order of the document, each on one of its lines, or
// with no place when they belong to it as a whole.
void check_faults(std::span<const uint8_t> raw, const std::vector<image::TextFault>& faults) {
    const std::size_t lines = 1 + static_cast<std::size_t>(std::ranges::count(raw, lf));
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const image::TextFault& fault = faults[i];
        require((fault.line == 0 && fault.column == 0) ||
                    (fault.line >= 1 && static_cast<std::size_t>(fault.line) <= lines && fault.column >= 1),
                "a fault lies on a line of the document, or belongs to it as a whole");
        if (i > 0)
            require(faults[i - 1].line < fault.line || (faults[i - 1].line == fault.line && faults[i - 1].column < fault.column),
                    "faults come in the order of the document");
    }
}

void check_text(std::span<const uint8_t> raw, const std::vector<uint8_t>& text) {
    require(text.size() >= 2 && text[text.size() - 2] == cr && text.back() == lf, "the text ends with CR LF");
    for (std::size_t i = 0; i < text.size(); ++i) {
        require(text[i] >= 0x20 || text[i] == cr || text[i] == lf, "the text holds no control byte but CR and LF");
        if (text[i] == cr) require(i + 1 < text.size() && text[i + 1] == lf, "every CR is followed by LF");
        if (text[i] == lf) require(i > 0 && text[i - 1] == cr, "every LF follows a CR");
    }
    require(lines_without_cr(raw, true) == lines_without_cr(text, false), "the text keeps every shown byte of the document");
}

void check_program(const std::vector<uint8_t>& exe, std::size_t area_size, const std::vector<uint8_t>& text) {
    static std::array<uint8_t, emu::segment_size> segment;
    segment.fill(0);
    const emu::LoadedProgram loaded = emu::load_mz(exe, prefix_segment, segment);
    require(std::size_t{loaded.image_end} + image::stack_reserve <= emu::segment_size, "the image leaves the stack its room");

    const std::size_t block = viewer_area::start_address + area_size;
    const auto word = [&](std::size_t address) { return little_endian::word(segment, address); };
    require(word(block + block_layout::text_length_offset) == text.size(), "the block gives the text's length");
    const std::size_t text_start = block + block_layout::text_offset;
    require(std::equal(text.begin(), text.end(), segment.begin() + static_cast<std::ptrdiff_t>(text_start)),
            "the block holds the text");
    const std::size_t entries = word(block + block_layout::line_entry_count_offset);
    require(entries == 1 + static_cast<std::size_t>(std::ranges::count(text, lf)), "one line entry per line, and one behind");
    const std::size_t table = word(block + block_layout::line_table_address_offset);
    require(table == text_start + text.size(), "the line table follows the text");
    require(table + 2 * entries == loaded.image_end, "the line table ends the image");
    std::size_t line_start = text_start;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        require(word(table + 2 * entry) == line_start, "each line entry holds its line's address");
        while (line_start < table && segment[line_start++] != lf) {}
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> input(data, size);
    if (input.size() < 2) return 0;
    const std::size_t area_size = little_endian::word(input, 0);
    const std::span<const uint8_t> raw = input.subspan(2);

    const image::PreparedText prepared = image::prepare_document(raw);
    check_faults(raw, prepared.faults);
    std::vector<uint8_t> text;
    try {
        text = image::prepare_text(raw);
    } catch (const image::DocumentError& refusal) {
        require(!prepared.faults.empty() && refusal.line == prepared.faults.front().line &&
                    refusal.column == prepared.faults.front().column,
                "a document is refused at the first of its faults");
        return 0;
    }
    require(prepared.faults.empty() && prepared.text == text, "a document without faults is taken as prepared");
    check_text(raw, text);

    const std::optional<image::TextFault> too_large = image::size_fault(area_size, text);
    const image::DocumentRoom room = image::document_room(area_size, text);
    require(too_large.has_value() == (room.needed > room.room), "a text is too large when it needs more than the room");
    const std::vector<uint8_t> area(area_size, 0x90);
    std::vector<uint8_t> exe;
    try {
        exe = image::make_exe(area, text);
    } catch (const image::DocumentError& refusal) {
        require(too_large && refusal.line == too_large->line && refusal.column == too_large->column,
                "the builder refuses a text too large at its first byte past the room");
        require(refusal.line >= 1 && static_cast<std::size_t>(refusal.line) <= 1 + static_cast<std::size_t>(std::ranges::count(text, lf)) &&
                    refusal.column >= 1,
                "a text too large is refused at a place in it");
        return 0;
    }
    require(!too_large, "a text that fits is built");
    check_program(exe, area_size, text);
    return 0;
}
