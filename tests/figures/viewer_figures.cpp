// SPDX-License-Identifier: MIT
// The viewer's figures on the emulated PC: the viewer area's size, by function
// and table; the deepest stack, computed from the code and measured; and what
// each command of the tour costs on a program: instructions, BIOS calls, and for
// the searches the instructions per text byte scanned, all counted exactly. A
// report, not a test of speed.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "tests/figures/clocks_8088.h"
#include "tests/figures/linked_viewer.h"
#include "tests/figures/stack_bound.h"
#include "tests/figures/viewer_stack.h"
#include "tests/support/command_tour.h"
#include "tests/support/viewer_run.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace {

using namespace viewer_test;

double ratio(uint64_t part, uint64_t whole) { return whole == 0 ? 0.0 : static_cast<double>(part) / whole; }

void print_area() {
    const unsigned area = static_cast<unsigned>(viewer_area::bytes().size());
    const unsigned code = viewer_area::code_end() - viewer_area::start_address;
    std::printf("viewer area: %u bytes (%u code, %u data), document block at 0x%04X\n", area, code, area - code,
                viewer_area::block_address());
}

void print_stack(const linked_viewer::Listing& listing, uint16_t measured) {
    const stack_bound::Bound bound = viewer_stack::deepest_stack(listing);
    std::printf("deepest stack: %u bytes computed from the code (an int's %u-byte frame included), %u measured over "
                "the tour; the builder keeps %u\n",
                bound.bytes, stack_bound::interrupt_frame_bytes, measured, image::stack_reserve);
    std::string path;
    for (const std::string& name : bound.chain) path += (path.empty() ? "" : " > ") + name;
    std::printf("  deepest path: %s\n", path.c_str());
}

double milliseconds(uint64_t clocks) { return static_cast<double>(clocks) / (clocks_8088::pc_clock_mhz * 1000); }

void print_commands(const char* program, const std::vector<TourStep>& steps, const Outcome& outcome,
                    const clocks_8088::RunClocks& clocks) {
    std::printf("instructions on %s, from the key that ends a command to the next key wait; an 8088's least\n"
                "time for them at 4.77 MHz, outside the BIOS (8088 ms):\n",
                program);
    std::printf("  %-26s %12s %10s %8s %8s %10s %10s %8s\n", "command", "instructions", "BIOS calls", "per call",
                "8088 ms", "search", "text bytes", "per byte");
    const auto row = [&](const std::string& name, uint64_t from, uint64_t to, uint64_t calls) {
        std::printf("  %-26s %12llu %10llu %8.1f %8.1f", name.c_str(), static_cast<unsigned long long>(to - from),
                    static_cast<unsigned long long>(calls), ratio(to - from, calls),
                    milliseconds(clocks.lower_bound(to) - clocks.lower_bound(from)));
    };
    row("start-up to the first key", 0, outcome.instructions[0], outcome.bios_calls[0]);
    std::printf("\n");
    // Key i was read at wait i; instructions[i + 1] is the count at the next wait.
    std::size_t key = 0;
    for (const TourStep& step : steps) {
        key += step.keys.keys().size();
        const std::size_t last = key - 1;
        row(step.name, outcome.instructions[last], outcome.instructions[last + 1],
            outcome.bios_calls[last + 1] - outcome.bios_calls[last]);
        if (step.searches) {
            const uint64_t search = outcome.first_video_calls[last] - outcome.instructions[last];
            const uint32_t bytes = outcome.text_bytes_read[last];
            std::printf(" %10llu %10u %8.1f", static_cast<unsigned long long>(search), bytes, ratio(search, bytes));
        }
        std::printf("\n");
    }
}

// A full redraw, PgDn's: what an 8088 needs for it outside the BIOS, from
// the published timings, with the instruction queue full; fetching the code
// adds where the queue runs dry.
void print_full_redraw(const std::vector<TourStep>& steps, const Outcome& outcome, const clocks_8088::RunClocks& clocks) {
    std::size_t key = 0;
    for (const TourStep& step : steps) {
        key += step.keys.keys().size();
        if (step.name != "PgDn") continue;
        const uint64_t from = outcome.instructions[key - 1], to = outcome.instructions[key];
        const uint64_t execution = clocks.execution_clocks(to) - clocks.execution_clocks(from);
        const uint64_t fetch = clocks_8088::fetch_clocks_per_byte * (clocks.code_bytes(to) - clocks.code_bytes(from));
        std::printf("a full redraw (PgDn) on an 8088, outside the BIOS: at least %llu clocks, %.1f ms at 4.77 MHz "
                    "(%llu clocks by the 8086 Family User's Manual's timings with the queue full, %llu to fetch "
                    "the code four clocks a byte)\n",
                    static_cast<unsigned long long>(std::max(execution, fetch)),
                    milliseconds(std::max(execution, fetch)), static_cast<unsigned long long>(execution),
                    static_cast<unsigned long long>(fetch));
    }
}

void print_area_by_symbol(const linked_viewer::Listing& listing) {
    std::vector<linked_viewer::Symbol> pieces;
    const uint32_t start = viewer_area::start_address;
    const uint32_t end = viewer_area::block_address();
    for (const auto& symbol : listing.symbols) {
        const bool sized = symbol.kind == linked_viewer::SymbolKind::routine ||
                           symbol.kind == linked_viewer::SymbolKind::data;
        if (sized && symbol.size != 0 && symbol.address >= start && symbol.address < end) pieces.push_back(symbol);
    }
    unsigned named = 0;
    for (const auto& piece : pieces) named += piece.size;
    std::ranges::stable_sort(pieces, std::ranges::greater{}, &linked_viewer::Symbol::size);
    std::printf("viewer area by routine and item, bytes:\n");
    for (const auto& piece : pieces)
        std::printf("  %5u  %-4s %s\n", piece.size, piece.kind == linked_viewer::SymbolKind::routine ? "code" : "data",
                    piece.name.c_str());
    if (named != end - start) std::printf("  %5u  in no symbol\n", end - start - named);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_figures PROGRAM.EXE\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> exe = host::read_whole_file(argv[1]);
        const linked_viewer::Listing listing = linked_viewer::read_listing(viewer_stack::viewer_elf());
        const std::vector<TourStep> steps = command_tour();
        // The segment as DOS loads it, for the instructions' bytes: the image behind the prefix.
        std::vector<uint8_t> segment(0x10000);
        std::copy(exe.begin() + image::mz_header_size, exe.end(), segment.begin() + image::image_load_address);
        clocks_8088::RunClocks clocks(segment);
        RunSetup setup;
        setup.count_instructions = true;
        setup.on_instruction = [&clocks](uint16_t offset, uint16_t cx) { clocks.executes(offset, cx); };
        const Outcome outcome = run_program(exe, whole_tour(), setup);
        clocks.finish();
        if (!outcome.quit) {
            std::fprintf(stderr, "viewer_figures: the tour did not end with the viewer's quit\n");
            return 1;
        }
        print_area();
        print_stack(listing, outcome.deepest_stack);
        print_commands(argv[1], steps, outcome, clocks);
        print_full_redraw(steps, outcome, clocks);
        print_area_by_symbol(listing);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "viewer_figures: %s\n", error.what());
        return 1;
    }
    return 0;
}
