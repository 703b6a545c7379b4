#include "tests/support/viewer_run.h"

#include "emulator/emulated_pc.h"
#include "image/image_builder.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "platform/pc/host_viewer.h"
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

std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Feeds the keys one at a time, each when the program waits for it, and
// gathers the screen at every wait.
template <typename Runner>
Outcome run_script(pc::Machine& machine, Runner& runner, const Script& script) {
    Outcome outcome;
    const auto record = [&](const pc::ScreenSnapshot& screen) {
        outcome.screens.push_back(screen);
        outcome.video_calls.push_back(machine.video_calls());
        outcome.rows_drawn.push_back(static_cast<uint32_t>(machine.rows_drawn().to_ulong()));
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
    Outcome outcome = run_script(machine, runner, script);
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
    emu::EmulatedPc computer(exe, machine, options);
    EmulatedRunner runner(computer, setup.count_instructions, text_range(exe));
    Outcome outcome = run_script(machine, runner, script);
    outcome.first_video_calls = std::move(runner.first_video_calls);
    outcome.text_bytes_read = std::move(runner.text_bytes_read);
    outcome.files = sandbox.files();
    return outcome;
}

Outcome run_viewer(std::string_view document, const Script& script, const RunSetup& setup) {
    record_case(document, script, setup);
    const Outcome host = run_on_host(document, script, setup);
    const Outcome emulated = run_on_emulated_pc(document, script, setup);
    EXPECT_EQ(host.screens.size(), emulated.screens.size()) << "the two builds waited for keys a different number of times";
    for (std::size_t i = 0; i < std::min(host.screens.size(), emulated.screens.size()); ++i) {
        if (host.screens[i] != emulated.screens[i]) {
            ADD_FAILURE() << "at key wait " << i << " the host core and the .EXE differ:\n"
                          << describe_difference(host.screens[i], emulated.screens[i]);
            break;
        }
    }
    EXPECT_EQ(host.quit, emulated.quit);
    EXPECT_EQ(host.video_calls, emulated.video_calls) << "the two builds drew differently";
    EXPECT_EQ(host.rows_drawn, emulated.rows_drawn) << "the two builds drew on different rows";
    EXPECT_TRUE(host.files == emulated.files) << "the two builds left different files";
    return emulated;
}

std::string row_text(const pc::ScreenSnapshot& screen, int row) {
    std::string text;
    for (int column = 0; column < pc::screen_columns; ++column) {
        text += static_cast<char>(screen.cells[row * pc::screen_columns + column].character);
    }
    return text;
}

uint8_t attribute_at(const pc::ScreenSnapshot& screen, int row, int column) {
    return screen.cells[row * pc::screen_columns + column].attribute;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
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
