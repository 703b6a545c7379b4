// SPDX-License-Identifier: MIT
// The command tour gives the figures their instructions per command, the
// stack its measured depth and the BIOS calls their pins: a command it does
// not press would go unmeasured, so every command of the viewer's table
// starts a step of it.
#include "commands/command_keys.h"
#include "tests/support/command_tour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace viewer_test {
namespace {

TEST(CommandTour, StartsAStepWithEveryCommandKey) {
    // A step's first key gives its command; the keys after it go to a prompt.
    std::set<uint8_t> started;
    for (const TourStep& step : command_tour()) {
        ASSERT_FALSE(step.keys.keys().empty()) << step.name;
        started.insert(step.keys.keys().front().scan);
    }
    for (uint8_t command = 0; command < command_key_count; ++command) {
        char scan_code[8];
        std::snprintf(scan_code, sizeof scan_code, "0x%02X", command_keys[command]);
        EXPECT_TRUE(started.contains(command_keys[command]))
            << "no step of the tour starts with command " << int{command} << "'s key, scan code " << scan_code;
    }
    EXPECT_TRUE(started.contains(scan::f1) && started.contains(scan::f10))
        << "the anchor jump is toured from F1 and from F10";
}

}  // namespace
}  // namespace viewer_test
