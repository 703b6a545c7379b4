// SPDX-License-Identifier: MIT
#include "tests/support/viewer_run.h"

#include "emulator/emulated_pc.h"
#include "image/image_builder.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "platform/pc/host_viewer.h"
#include "tests/support/files.h"
#include "tests/support/recorded_cases.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace viewer_test {
namespace {

// A sandbox folder of its own for each run, with the setup's files in it.
class Sandbox : public test_support::TemporaryFolder {
public:
    explicit Sandbox(const RunSetup& setup) {
        for (const auto& [name, bytes] : setup.files) put(name, bytes);
    }
};

using test_support::bytes_of;

// Feeds the keys one at a time, each when the program waits for it, and
// gathers the screen at every wait, and the files whenever DOS calls may have
// changed them.
template <typename Runner>
Outcome run_script(pc::Machine& machine, const Sandbox& sandbox, Runner& runner, const Script& script) {
    Outcome outcome;
    uint64_t file_calls_seen = 0;
    const auto record = [&](const pc::ScreenSnapshot& screen) {
        outcome.screens.push_back(screen);
        outcome.video_calls.push_back(machine.video_calls());
        outcome.rows_drawn.push_back(static_cast<uint32_t>(machine.rows_drawn().to_ulong()));
        outcome.file_calls.push_back(machine.file_calls());
        if (machine.file_calls() != file_calls_seen) {
            file_calls_seen = machine.file_calls();
            outcome.sandbox_states.push_back({outcome.screens.size() - 1, sandbox.files()});
        }
        runner.note(outcome);
    };
    machine.on_key_read(record);
    std::size_t next = 0;
    for (;;) {
        if (runner.run()) {
            outcome.quit = true;
            break;
        }
        if (next == script.keys().size()) break;
        machine.push_key(script.keys()[next++]);
    }
    record(machine.snapshot());
    return outcome;
}

struct HostRunner {
    pc::HostViewer& viewer;
    bool run() { return viewer.run() == pc::RunState::quit; }
    void note(Outcome&) {}
};

// The document text's image addresses in a program of this viewer.
struct TextRange {
    uint16_t begin;
    uint16_t end;
};

TextRange text_range(std::span<const uint8_t> exe) {
    const uint16_t block = viewer_area::block_address();
    const uint16_t length = little_endian::word(exe, image::file_offset(block));
    const auto begin = static_cast<uint16_t>(block + 6);
    return {begin, static_cast<uint16_t>(begin + length)};
}

struct EmulatedRunner {
    emu::EmulatedPc& computer;
    bool counting;
    uint64_t bios_calls = 0;
    bool awaiting_video_call = false;  // a key was read and nothing drawn since
    std::vector<uint64_t> first_video_calls;
    std::vector<uint32_t> text_bytes_read;
    std::vector<bool> text_read;  // by text offset, since the last key read

    EmulatedRunner(emu::EmulatedPc& computer, bool counting, TextRange text) : computer(computer), counting(counting) {
        computer.on_service([this](uint8_t number) { served(number); });
        if (!counting) return;
        text_read.assign(text.end - text.begin, false);
        computer.watch_reads(text.begin, text.end, [this, text](uint16_t address, int size) {
            for (int i = 0; i < size && address + i < text.end; ++i) text_read[address + i - text.begin] = true;
        });
    }
    bool run() { return computer.run() == emu::Stop::exited; }
    void note(Outcome& outcome) {
        outcome.deepest_stack = computer.deepest_stack();
        outcome.bios_calls.push_back(bios_calls);
        if (!counting) return;
        outcome.instructions.push_back(computer.instructions());
        if (awaiting_video_call) close_key();
        awaiting_video_call = true;
        text_read.assign(text_read.size(), false);
    }
    void served(uint8_t number) {
        constexpr uint8_t video = 0x10;
        constexpr uint8_t keyboard = 0x16;
        if (number == video || number == keyboard) ++bios_calls;
        if (counting && number == video && awaiting_video_call) close_key();
    }
    // The first video call since the key read, or the next key read.
    void close_key() {
        first_video_calls.push_back(computer.instructions());
        text_bytes_read.push_back(static_cast<uint32_t>(std::ranges::count(text_read, true)));
        awaiting_video_call = false;
    }
};

}  // namespace

std::vector<uint8_t> stored_text(std::string_view document) { return image::prepare_text(bytes_of(document)); }

Outcome run_on_host(std::string_view document, const Script& script, const RunSetup& setup) {
    Sandbox sandbox(setup);
    pc::Machine machine(sandbox.path());
    machine.refuse_creates(setup.refuse_creates);
    const auto block = image::make_block(stored_text(document), viewer_area::block_address());
    pc::HostViewer viewer(machine, block);
    HostRunner runner{viewer};
    Outcome outcome = run_script(machine, sandbox, runner, script);
    outcome.files = sandbox.files();
    return outcome;
}

Outcome run_on_emulated_pc(std::string_view document, const Script& script, const RunSetup& setup) {
    return run_program(image::make_exe(viewer_area::bytes(), stored_text(document)), script, setup);
}

Outcome run_program(std::span<const uint8_t> exe, const Script& script, const RunSetup& setup) {
    Sandbox sandbox(setup);
    pc::Machine machine(sandbox.path());
    machine.refuse_creates(setup.refuse_creates);
    emu::Options options;
    options.code_end = viewer_area::code_end();
    options.count_instructions = setup.count_instructions;
    options.only_8086 = setup.only_8086;
    emu::EmulatedPc computer(exe, machine, options);
    EmulatedRunner runner(computer, setup.count_instructions, text_range(exe));
    if (setup.on_instruction) computer.on_instruction(setup.on_instruction);
    Outcome outcome = run_script(machine, sandbox, runner, script);
    outcome.first_video_calls = std::move(runner.first_video_calls);
    outcome.text_bytes_read = std::move(runner.text_bytes_read);
    outcome.files = sandbox.files();
    return outcome;
}

Outcome run_viewer(std::string_view document, const Script& script, const RunSetup& setup) {
    record_case(document, script, setup);
    const Outcome host = run_on_host(document, script, setup);
    const Outcome emulated = run_on_emulated_pc(document, script, setup);
    if (const std::optional<std::string> parted = difference(host, emulated)) ADD_FAILURE() << *parted;
    return emulated;
}

namespace {

// The first key wait at which two per-wait records part, if they do.
template <typename Record>
std::optional<std::size_t> first_parting(const std::vector<Record>& a, const std::vector<Record>& b) {
    const auto [at, _] = std::ranges::mismatch(a, b);
    if (at == a.end() && a.size() == b.size()) return std::nullopt;
    return static_cast<std::size_t>(at - a.begin());
}

std::string file_names(const Files& files) {
    std::string names;
    for (const auto& [name, bytes] : files) names += " " + name + " (" + std::to_string(bytes.size()) + " bytes)";
    return names.empty() ? " none" : names;
}

}  // namespace

std::optional<std::string> difference(const Outcome& host, const Outcome& emulated) {
    const auto at_wait = [](std::size_t wait) { return "at key wait " + std::to_string(wait) + " "; };
    if (host.screens.size() != emulated.screens.size())
        return "the host core waited for keys " + std::to_string(host.screens.size()) + " times, the .EXE " +
               std::to_string(emulated.screens.size()) + " times";
    if (const auto wait = first_parting(host.screens, emulated.screens))
        return at_wait(*wait) + "the host core's screen and the .EXE's differ (host against .EXE):\n" +
               describe_difference(host.screens[*wait], emulated.screens[*wait]);
    if (host.quit != emulated.quit)
        return std::string(host.quit ? "the host core" : "the .EXE") + " quit and the other did not";
    if (const auto wait = first_parting(host.video_calls, emulated.video_calls))
        return at_wait(*wait) + "the two builds had made " + std::to_string(host.video_calls[*wait]) + " and " +
               std::to_string(emulated.video_calls[*wait]) + " video calls";
    if (const auto wait = first_parting(host.rows_drawn, emulated.rows_drawn))
        return at_wait(*wait) + "the two builds drew on different rows";
    if (const auto wait = first_parting(host.file_calls, emulated.file_calls))
        return at_wait(*wait) + "the two builds had made " + std::to_string(host.file_calls[*wait]) + " and " +
               std::to_string(emulated.file_calls[*wait]) + " DOS file calls";
    // With the same file calls at every wait, both took their sandbox's files at the same waits.
    if (const auto state = first_parting(host.sandbox_states, emulated.sandbox_states)) {
        const auto& a = host.sandbox_states[*state];
        const auto& b = emulated.sandbox_states[*state];
        return at_wait(a.key_wait) + "the sandbox held different files: the host core's" + file_names(a.files) +
               ", the .EXE's" + file_names(b.files);
    }
    if (host.files != emulated.files)
        return "the two builds left different files: the host core's" + file_names(host.files) + ", the .EXE's" +
               file_names(emulated.files);
    return std::nullopt;
}

std::string row_digits(const pc::ScreenSnapshot& screen) { return row_text(screen, 24).substr(67, 4); }
std::string col_digits(const pc::ScreenSnapshot& screen) { return row_text(screen, 24).substr(76, 3); }

Script go_to(int line) { return Script{keys::typed('n')} << std::to_string(line) << keys::enter; }

std::string describe_difference(const pc::ScreenSnapshot& a, const pc::ScreenSnapshot& b) {
    std::ostringstream out;
    if (a.cursor != b.cursor) {
        out << "cursor " << int(a.cursor.row) << "," << int(a.cursor.column) << " against " << int(b.cursor.row)
            << "," << int(b.cursor.column) << "\n";
    }
    int shown = 0;
    for (int i = 0; i < pc::screen_rows * pc::screen_columns && shown < 8; ++i) {
        if (a.cells[i] == b.cells[i]) continue;
        out << "cell " << i / pc::screen_columns << "," << i % pc::screen_columns << ": " << std::hex
            << int(a.cells[i].character) << "/" << int(a.cells[i].attribute) << " against "
            << int(b.cells[i].character) << "/" << int(b.cells[i].attribute) << std::dec << "\n";
        ++shown;
    }
    return out.str();
}

}  // namespace viewer_test
