// The viewer's figures on the emulated PC: the viewer area's size, the deepest
// stack use, and the instructions each command executes on ORVELLO, counted
// exactly. A report, not a test of speed.
#include "cli/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "tests/support/command_tour.h"
#include "tests/support/viewer_run.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    using namespace viewer_test;
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_figures PROGRAM.EXE\n");
        return 2;
    }
    std::vector<uint8_t> exe;
    try {
        exe = read_whole_file(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "viewer_figures: cannot read %s: %s\n", argv[1], error.what());
        return 1;
    }

    const auto steps = command_tour();
    RunSetup setup;
    setup.count_instructions = true;
    const Outcome outcome = run_program(exe, whole_tour(), setup);
    if (!outcome.quit) {
        std::fprintf(stderr, "viewer_figures: the tour did not end with the viewer's quit\n");
        return 1;
    }

    const unsigned area = static_cast<unsigned>(viewer_area::bytes().size());
    const unsigned code = viewer_area::code_end() - viewer_area::start_address;
    std::printf("viewer area: %u bytes (%u code, %u data), document block at 0x%04X\n", area, code, area - code,
                viewer_area::block_address());
    std::printf("deepest stack: %u bytes; the builder keeps %u for it\n", outcome.deepest_stack,
                image::stack_reserve);
    std::printf("instructions on %s:\n", argv[1]);
    // instructions[i] is the count when key i was read; the last entry is the end.
    std::size_t wait = 0;
    std::printf("  %-24s %9llu\n", "start-up to the first key", static_cast<unsigned long long>(outcome.instructions[0]));
    for (const TourStep& step : steps) {
        const std::size_t next = wait + step.keys.keys().size();
        const uint64_t spent = outcome.instructions[next] - outcome.instructions[next - 1];
        std::printf("  %-24s %9llu\n", step.name.c_str(), static_cast<unsigned long long>(spent));
        wait = next;
    }
    return 0;
}
