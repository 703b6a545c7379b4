// The room the builder keeps for the stack holds twice the deepest stack that
// a walk through every command uses, and never less than 1 KB.
#include "cli/file_io.h"
#include "image/image_builder.h"
#include "tests/support/command_tour.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>


namespace viewer_test {
namespace {

TEST(StackReserve, HoldsTwiceTheDeepestStack) {
    EXPECT_GE(image::stack_reserve, 1024);
    for (const char* program : {SAMPLE_PROGRAMS "/ORVELLO.EXE", SAMPLE_PROGRAMS "/KESTANE.EXE"}) {
        const Outcome outcome = run_program(read_whole_file(program), whole_tour());
        EXPECT_TRUE(outcome.quit) << program;
        EXPECT_GT(outcome.deepest_stack, 0) << program;
        EXPECT_LE(2 * outcome.deepest_stack, image::stack_reserve) << program;
    }
}

}  // namespace
}  // namespace viewer_test
