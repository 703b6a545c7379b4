// SPDX-License-Identifier: MIT
// The viewer core run on the host against the simulated PC: suspended at each
// key wait, quitting on Esc, writing through the DOS services into the
// sandbox, and every run starting from the stored state.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "platform/pc/host_viewer.h"
#include "tests/support/screen_text.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using pc::HostViewer;
using pc::Key;
using pc::Machine;
using pc::RunState;
using pc::ScreenSnapshot;

constexpr Key esc{0x01, 0x1B};
constexpr Key enter{0x1C, 0x0D};
constexpr Key page_down{0x51, 0};
constexpr Key print_key{0x14, 't'};

// The keys that type a name, with the scan codes of the US layout.
std::vector<Key> typed(std::string_view text) {
    static const std::pair<char, uint8_t> scan_codes[] = {
        {'A', 0x1E}, {'D', 0x20}, {'E', 0x12}, {'L', 0x26}, {'P', 0x19}, {'S', 0x1F},
        {'T', 0x14}, {'V', 0x2F}, {'X', 0x2D}, {'1', 0x02}, {'.', 0x34},
    };
    std::vector<Key> keys;
    for (const char c : text) {
        const auto* found = std::ranges::find(scan_codes, c, &std::pair<char, uint8_t>::first);
        keys.push_back({found->second, static_cast<uint8_t>(c)});
    }
    return keys;
}

std::vector<uint8_t> stored_text(std::string_view document) {
    return image::prepare_text(std::vector<uint8_t>(document.begin(), document.end()));
}

std::vector<uint8_t> block_of(std::string_view document) {
    return image::make_block(stored_text(document), viewer_area::block_address());
}

using test_support::row_text;

std::string numbered_lines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
}

class HostViewerRun : public testing::Test {
protected:
    HostViewerRun() {
        machine.on_key_read([this](const ScreenSnapshot& screen) { screens.push_back(screen); });
    }

    void push(std::span<const Key> keys) {
        for (const Key key : keys) machine.push_key(key);
    }

    test_support::TemporaryFolder sandbox;
    Machine machine{sandbox.path()};
    std::vector<ScreenSnapshot> screens;  // at every key read
};

TEST_F(HostViewerRun, TheFirstRunDrawsTheFirstPageAndWaitsForAKey) {
    HostViewer viewer(machine, block_of("first line\nsecond line\n"));
    EXPECT_EQ(viewer.run(), RunState::waiting_for_key);
    const ScreenSnapshot screen = machine.snapshot();
    EXPECT_EQ(row_text(screen, 0).substr(3, 8), "selfdoc:");
    EXPECT_EQ(row_text(screen, 1).substr(0, 11), "first line ");
    EXPECT_EQ(row_text(screen, 2).substr(0, 12), "second line ");
    EXPECT_EQ(row_text(screen, 24).substr(0, 9), "Esc=Quit,");
    EXPECT_EQ(screen.cursor, (pc::Cursor{24, 79}));
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(viewer.run(), RunState::waiting_for_key);  // still no key
    EXPECT_EQ(machine.snapshot(), screen);
}

TEST_F(HostViewerRun, EscQuitsAndTheViewerStaysQuit) {
    HostViewer viewer(machine, block_of(numbered_lines(30)));
    ASSERT_EQ(viewer.run(), RunState::waiting_for_key);
    const ScreenSnapshot waiting = machine.snapshot();
    machine.push_key(esc);
    EXPECT_EQ(viewer.run(), RunState::quit);
    EXPECT_EQ(screens, std::vector{waiting});
    const ScreenSnapshot last = machine.snapshot();
    EXPECT_EQ(row_text(last, 24), std::string(80, ' '));
    EXPECT_EQ(last.cursor, (pc::Cursor{23, 0}));
    EXPECT_EQ(row_text(last, 1), row_text(waiting, 1));
    EXPECT_EQ(viewer.run(), RunState::quit);
}

TEST_F(HostViewerRun, KeysAlreadyQueuedAreReadWithoutStopping) {
    HostViewer viewer(machine, block_of(numbered_lines(60)));
    push(std::array{page_down, esc});
    EXPECT_EQ(viewer.run(), RunState::quit);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(row_text(screens[0], 1).substr(0, 7), "line 1 ");
    EXPECT_EQ(row_text(screens[1], 1).substr(0, 8), "line 23 ");
}

TEST_F(HostViewerRun, PrintOrSaveWritesIntoTheSandbox) {
    const std::string document = "~1Ecoloured\n~~ text\n";
    HostViewer viewer(machine, block_of(document));
    push(std::array{print_key});
    push(typed("LPT1"));
    push(std::array{enter, print_key, esc, print_key});
    push(typed("SAVED.TXT"));
    push(std::array{enter});
    EXPECT_EQ(viewer.run(), RunState::waiting_for_key);
    EXPECT_EQ(host::read_whole_file(machine.printer_capture(1)), stored_text(document));
    EXPECT_EQ(host::read_whole_file(sandbox.path() / "SAVED.TXT"), stored_text(document));
}

// Drawing the second line leaves current_attribute at 0x1E and the prompt
// keeps the name typed: a viewer that did not start from the stored state
// would blank its first page in 0x1E and show the old name.
TEST_F(HostViewerRun, EachViewerStartsFromTheStoredState) {
    const std::string document = "plain\n~1Ecoloured\n" + numbered_lines(40);
    std::vector<ScreenSnapshot> first_run;
    {
        HostViewer viewer(machine, block_of(document));
        push(std::array{print_key});
        push(typed("LPT1"));
        push(std::array{enter, page_down, print_key});
        ASSERT_EQ(viewer.run(), RunState::waiting_for_key);
        first_run = screens;
    }  // left waiting inside the prompt

    Machine fresh(sandbox.path());
    std::vector<ScreenSnapshot> second_run;
    fresh.on_key_read([&](const ScreenSnapshot& screen) { second_run.push_back(screen); });
    HostViewer viewer(fresh, block_of(document));
    fresh.push_key(print_key);
    fresh.push_key(esc);
    ASSERT_EQ(viewer.run(), RunState::waiting_for_key);
    ASSERT_EQ(first_run.size(), 8u);
    ASSERT_EQ(second_run.size(), 2u);
    EXPECT_EQ(second_run[0], first_run[0]) << "the first page";
    EXPECT_EQ(second_run[0].cells[pc::screen_columns + 79].attribute, 0x07) << "row 1 blanked in 0x07";
    EXPECT_EQ(second_run[1], first_run[1]) << "the print prompt's empty field";
}

TEST_F(HostViewerRun, OnlyOneViewerAtATime) {
    const std::vector<uint8_t> block = block_of("text\n");
    {
        HostViewer viewer(machine, block);
        EXPECT_THROW(HostViewer(machine, block), std::logic_error);
        EXPECT_EQ(viewer.run(), RunState::waiting_for_key);
    }
    HostViewer next(machine, block);
    EXPECT_EQ(next.run(), RunState::waiting_for_key);
}

TEST_F(HostViewerRun, ABlockLargerThanTheSegmentIsRefused) {
    const std::vector<uint8_t> block(0x10001);
    EXPECT_THROW(HostViewer(machine, block), std::length_error);
    HostViewer viewer(machine, block_of("text\n"));
    EXPECT_EQ(viewer.run(), RunState::waiting_for_key);
}

}  // namespace
