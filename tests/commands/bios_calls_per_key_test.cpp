// SPDX-License-Identifier: MIT
// The BIOS calls the viewer makes for each key of a walk through every command
// on ORVELLO are part of its behaviour: how it draws is what the reader sees
// flicker on a real PC. They are pinned here, key by key, so that a faster
// viewer stays the same viewer.
#include "host/file_io.h"
#include "tests/support/command_tour.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace viewer_test {
namespace {

struct PinnedStep {
    std::string name;              // the tour's step
    std::vector<uint64_t> calls;   // int 10h and 16h calls up to the next key wait, for each of its keys
};

// Start-up: 2,678 calls up to the first key wait.
constexpr uint64_t start_up_calls = 2678;
const PinnedStep pinned[] = {
    {"Down from the top", {163}},
    {"Up to the top", {319}},
    {"PgDn", {2143}},
    {"Down", {273}},
    {"Up", {291}},
    {"PgUp", {2679}},
    {"PgUp at the top", {1}},
    {"End", {1885}},
    {"Home", {2679}},
    {"Right", {2057}},
    {"Left", {2679}},
    {"F1", {2125}},
    {"F10", {1857}},
    {"Find \"key\"", {86, 3, 3, 3, 2291}},
    {"Continue", {2253}},
    {"Find with no hit", {92, 3, 3, 3, 3, 3, 3, 2253}},
    {"Go to line 150", {86, 3, 3, 3, 2277}},
    {"Go to line, 2 inserted", {92, 1, 16, 1, 2277}},
    {"Print or save, Esc", {167, 2277}},
    {"Print or save to NUL", {167, 3, 3, 3, 2277}},
    {"Home", {2679}},
    {"Quit", {3}},
};

TEST(BiosCallsPerKey, StayAsPinnedOverTheCommandTourOnOrvello) {
    const Outcome outcome = run_program(host::read_whole_file(SAMPLE_PROGRAMS "/ORVELLO.EXE"), whole_tour());
    ASSERT_TRUE(outcome.quit);
    ASSERT_FALSE(outcome.bios_calls.empty());
    EXPECT_EQ(outcome.bios_calls[0], start_up_calls);
    std::size_t wait = 0;
    const std::vector<TourStep> steps = command_tour();
    ASSERT_EQ(steps.size(), std::size(pinned));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<uint64_t> calls;
        for (std::size_t key = 0; key < steps[i].keys.keys().size(); ++key, ++wait)
            calls.push_back(outcome.bios_calls.at(wait + 1) - outcome.bios_calls.at(wait));
        EXPECT_EQ(steps[i].name, pinned[i].name);
        EXPECT_EQ(calls, pinned[i].calls) << steps[i].name;
    }
}

}  // namespace
}  // namespace viewer_test
