// SPDX-License-Identifier: MIT
#include "tests/dosbox/screen_copy_run.h"

#include "host/file_io.h"
#include "dosbox/dosbox_session.h"

#include <chrono>

namespace dosbox_test {
namespace {

using namespace std::chrono_literals;

constexpr auto exit_timeout = 30s;
const std::string screen_copy_name = "SCRNCOPY.COM";
const std::string screen_file_name = "SCREEN.BIN";

pc::ScreenSnapshot screen_from(const std::vector<uint8_t>& bytes) {
    constexpr std::size_t cell_count = pc::screen_rows * pc::screen_columns;
    if (bytes.size() != 2 * cell_count + 2) {
        throw std::runtime_error("the screen copy holds " + std::to_string(bytes.size()) + " bytes, not " +
                                 std::to_string(2 * cell_count + 2));
    }
    pc::ScreenSnapshot screen;
    for (std::size_t i = 0; i < cell_count; ++i) screen.cells[i] = {bytes[2 * i], bytes[2 * i + 1]};
    screen.cursor = {bytes[2 * cell_count], bytes[2 * cell_count + 1]};
    return screen;
}

}  // namespace

DosboxOutcome run_on_dosbox(const DosProgram& program, const viewer_test::Script& script,
                            const viewer_test::Files& files_before, const std::filesystem::path& screen_copy_program) {
    viewer_test::Files files = files_before;
    files[screen_copy_name] = host::read_whole_file(screen_copy_program);
    return dosbox::with_start_retries(program.name, [&] {
        dosbox::Session session({program.name, program.exe, files, {screen_copy_name}},
                                dosbox::Display::own_virtual_server);
        session.wait_for_program();
        session.type(script.keys());
        if (!session.wait_for_exit(exit_timeout)) {
            throw std::runtime_error("DOSBox still ran " + std::to_string(exit_timeout.count()) +
                                     " s after the last key: the program did not end\n" + session.output());
        }
        viewer_test::Files left = session.drive_files();
        const auto screen = left.find(screen_file_name);
        if (screen == left.end())
            throw std::runtime_error("the screen copy left no " + screen_file_name + ":\n" + session.output());
        DosboxOutcome outcome{screen_from(screen->second), {}};
        for (const std::string& name : {session.program_file(), screen_copy_name, screen_file_name}) left.erase(name);
        outcome.files = std::move(left);
        return outcome;
    });
}

}  // namespace dosbox_test
