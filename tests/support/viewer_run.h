// SPDX-License-Identifier: MIT
// Runs a scripted case (a document and keys) on the viewer core built for the
// host and on the real .EXE on the emulated PC, and checks that both show the
// same screen and cursor at every key wait, cell for cell.
#pragma once

#include "platform/pc/pc_machine.h"
#include "tests/support/screen_text.h"
#include "tests/support/script_keys.h"
#include "tests/support/temporary_folder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace viewer_test {

using Files = test_support::FolderFiles;

struct Outcome {
    std::vector<pc::ScreenSnapshot> screens;  // at every key wait, and the last one
    bool quit = false;                        // the viewer ended by itself
    Files files;                              // what the sandbox holds afterwards
    std::vector<uint64_t> video_calls;        // the machine's count at every screen
    std::vector<uint32_t> rows_drawn;         // the rows drawn on since the wait before, a bit each
    std::vector<uint64_t> file_calls;         // and its count of DOS file calls at every screen
    // What the sandbox held at each key wait that came after DOS file calls.
    struct SandboxState {
        std::size_t key_wait;
        Files files;
        bool operator==(const SandboxState&) const = default;
    };
    std::vector<SandboxState> sandbox_states;
    // On the emulated PC: the BIOS calls (int 10h and 16h) made by each key
    // wait, and the most stack the run used; with RunSetup::count_instructions,
    // the instructions executed by each key wait, and for each key read the
    // instructions executed by the first video call after it and the text
    // bytes read before that call (what a command spent, and scanned, before
    // it drew).
    std::vector<uint64_t> bios_calls;
    std::vector<uint64_t> instructions;
    std::vector<uint64_t> first_video_calls;
    std::vector<uint32_t> text_bytes_read;
    uint16_t deepest_stack = 0;
    pc::ScreenSnapshot last() const { return screens.back(); }  // a copy: outcomes are often temporaries
};

// Files put into the sandbox before the run, by name.
struct RunSetup {
    Files files;
    bool count_instructions = false;
    bool refuse_creates = false;  // every DOS create fails
    // The emulated PC fails on any instruction the 8086 lacks: on for the
    // viewer, off for a program made before it was 8086 code.
    bool only_8086 = true;
    // With count_instructions: called before each instruction the .EXE
    // executes, with its offset and CX.
    std::function<void(uint16_t offset, uint16_t cx)> on_instruction = {};
};

Outcome run_on_host(std::string_view document, const Script& script, const RunSetup& setup = {});
Outcome run_on_emulated_pc(std::string_view document, const Script& script, const RunSetup& setup = {});
// Runs a built .EXE file's bytes.
Outcome run_program(std::span<const uint8_t> exe, const Script& script, const RunSetup& setup = {});

// Runs on both builds, records a test failure wherever they differ, and gives
// the outcome they agree on.
Outcome run_viewer(std::string_view document, const Script& script, const RunSetup& setup = {});

// Where the two builds' outcomes first part: key waits, screens and cursor,
// the end of the run, video and file calls, and the files at every key wait.
std::optional<std::string> difference(const Outcome& host, const Outcome& emulated);

// The document's text as the builder stores it (CR LF line ends).
std::vector<uint8_t> stored_text(std::string_view document);

// Reading a screen.
using test_support::attribute_at;
using test_support::row_text;
using test_support::trimmed;
std::string describe_difference(const pc::ScreenSnapshot& a, const pc::ScreenSnapshot& b);
std::string row_digits(const pc::ScreenSnapshot& screen);  // the status row's four Row digits
std::string col_digits(const pc::ScreenSnapshot& screen);  // and its three Col digits

// The keys of go to line (N) with an answer.
Script go_to(int line);

}  // namespace viewer_test
