// SPDX-License-Identifier: MIT
// The room the builder keeps for the stack holds twice the deepest stack the
// viewer's code can use, computed from the linked code; and no walk through
// every command, on either sample program, goes deeper than that bound.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "tests/figures/viewer_stack.h"
#include "tests/support/command_tour.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

namespace viewer_test {
namespace {

TEST(StackReserve, HoldsTwiceTheComputedDeepestStackWhichNoTourExceeds) {
    const unsigned bound = viewer_stack::deepest_stack(linked_viewer::read_listing(viewer_stack::viewer_elf())).bytes;
    EXPECT_LE(2 * bound, image::stack_reserve);
    for (const char* program : {SAMPLE_PROGRAMS "/ORVELLO.EXE", SAMPLE_PROGRAMS "/KESTANE.EXE"}) {
        const Outcome outcome = run_program(host::read_whole_file(program), whole_tour());
        EXPECT_TRUE(outcome.quit) << program;
        EXPECT_GT(outcome.deepest_stack, 0) << program;
        EXPECT_LE(outcome.deepest_stack, bound) << program;
    }
}

}  // namespace
}  // namespace viewer_test
