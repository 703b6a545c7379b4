// SPDX-License-Identifier: MIT
// The keyboard queue: keys in order, and the screen shown to the observer as
// each key is taken.
#include "platform/pc/pc_machine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pc::Key;
using pc::Machine;

TEST(Keyboard, AnEmptyQueueGivesNothingAndShowsNothing) {
    Machine machine{std::filesystem::path()};
    int shown = 0;
    machine.on_key_read([&](const pc::ScreenSnapshot&) { ++shown; });
    EXPECT_FALSE(machine.key_waiting());
    EXPECT_FALSE(machine.take_key());
    EXPECT_EQ(shown, 0);
}

TEST(Keyboard, KeysComeInOrderEachAfterTheScreenAsItWas) {
    Machine machine{std::filesystem::path()};
    std::vector<pc::ScreenSnapshot> shown;
    std::vector<bool> waiting_when_shown;
    machine.on_key_read([&](const pc::ScreenSnapshot& screen) {
        shown.push_back(screen);
        waiting_when_shown.push_back(machine.key_waiting());
    });
    machine.push_key({0x1E, 'a'});
    machine.push_key({0x48, 0});

    machine.teletype('A');
    const pc::ScreenSnapshot first = machine.snapshot();
    const std::optional<Key> a = machine.take_key();
    machine.teletype('B');
    const pc::ScreenSnapshot second = machine.snapshot();
    const std::optional<Key> up = machine.take_key();

    ASSERT_TRUE(a && up);
    EXPECT_EQ(a->scan, 0x1E);
    EXPECT_EQ(a->character, 'a');
    EXPECT_EQ(up->scan, 0x48);
    EXPECT_EQ(up->character, 0);
    EXPECT_FALSE(machine.take_key());
    EXPECT_EQ(shown, (std::vector{first, second}));
    EXPECT_EQ(first.cursor, (pc::Cursor{0, 1}));
    EXPECT_EQ(waiting_when_shown, (std::vector{true, true}));
}

}  // namespace
