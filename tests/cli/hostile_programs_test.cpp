// SPDX-License-Identifier: MIT
// Programs that would take the tool down with them, given to the subcommands
// that run programs as a careless or a hostile user gives them: a header
// byte changed, code the emulator's CPU aborts on, a program that fills a
// file, code bytes changed by the thousand, and a signal while a program
// runs on. None may kill the tool or leave a temporary file behind.
#include "cli/program_process.h"
#include "cli/program_run.h"
#include "emulator/emulator_errors.h"
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "platform/pc/key_script.h"
#include "tests/cli/view/pseudo_terminal.h"
#include "tests/support/files.h"
#include "tests/support/hostile_programs.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;
namespace hostile = test_support::hostile;

class HostilePrograms : public test_support::SelfdocTest {
protected:
    void put_program(const std::string& name, std::span<const uint8_t> program) const {
        test_support::write_file(folder.path() / name, program);
    }

    // selfdoc with its temporary files in a folder of the test's own, so that
    // one left behind shows.
    ProcessOutcome selfdoc_watched(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), SELFDOC_PROGRAM);
        return test_support::run_process(arguments, folder.path(), {"TMPDIR=" + temporary.path().string()});
    }

    bool temporary_files_left() const { return !fs::is_empty(temporary.path()); }

    test_support::TemporaryFolder temporary;
};

TEST_F(HostilePrograms, AProgramNotLaidOutAsOursIsRefusedBeforeItRuns) {
    std::vector<uint8_t> program = host::read_whole_file(fs::path(SAMPLE_PROGRAMS) / "ORVELLO.EXE");
    program[22] = 0xF7;  // the low byte of the header's initial CS
    put_program("BAD.EXE", program);
    const std::vector<std::string> commands[] = {
        {"shot", "BAD.EXE", "-o", "s.png"},
        {"view", "BAD.EXE"},
        {"dosbox", "BAD.EXE", "--shot", "s.png"},
        {"web", "BAD.EXE", "-o", "s.html"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front());
        const ProcessOutcome run = selfdoc_watched(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("BAD.EXE: error: not a selfdoc program: the MZ header's initial CS is 0xFFF7 where "),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(listing(), std::vector<std::string>{"BAD.EXE"});
        EXPECT_FALSE(temporary_files_left());
    }
}

struct HostileCase {
    const char* name;
    std::vector<uint8_t> program;
    const char* told;  // a part of what stderr says
};

TEST_F(HostilePrograms, AProgramThatFailsOrBreaksTheEmulatorWritesNothingAndLeavesNothing) {
    const HostileCase cases[] = {
        {"breaks the emulator", test_support::program_of(hostile::breaks_the_emulator),
         "P.EXE: error: the emulator failed ("},
        {"fills a file", test_support::program_of(hostile::fills_a_file()),
         "P.EXE: error: the program ended without waiting for a key"},
    };
    for (const HostileCase& c : cases) {
        put_program("P.EXE", c.program);
        for (const std::vector<std::string>& options : {std::vector<std::string>{}, std::vector<std::string>{"--all"}}) {
            SCOPED_TRACE(std::string(c.name) + (options.empty() ? "" : ", --all"));
            std::vector<std::string> command{"shot", "P.EXE", "-o", "s.png"};
            command.insert(command.end(), options.begin(), options.end());
            const ProcessOutcome run = selfdoc_watched(command);
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
            EXPECT_EQ(listing(), std::vector<std::string>{"P.EXE"});
            EXPECT_FALSE(temporary_files_left());
        }
    }
}

// Every byte of the viewer's code, changed at random a few thousand times:
// each run shows its screens, fails, or finds the emulator failing, and
// none takes the tool down.
TEST_F(HostilePrograms, ThousandsOfChangedCodeBytesNeverTakeTheToolDown) {
    constexpr int changes = 3000;
    const std::vector<uint8_t> original =
        image::make_exe(viewer_area::bytes(), image::prepare_text(test_support::bytes_of("Some text\r\n")));
    const std::size_t code_start = image::file_offset(viewer_area::start_address);
    const std::size_t code_size = viewer_area::code_end() - viewer_area::start_address;
    const std::vector<pc::Key> keys = pc::parse_key_script("PgDn End F2 Home Down \"n\" \"2\" Enter Esc");
    // Many a changed byte sends the program round a loop for ever: caught
    // sooner than a user's run would be, as these keys take far less.
    emu::Options options;
    options.runaway_blocks = 200'000;
    ASSERT_TRUE(cli::run_with_keys(original, keys, temporary.path(), {}, options).ended);
    std::mt19937 random(25);
    std::uniform_int_distribution<std::size_t> place(0, code_size - 1);
    std::uniform_int_distribution<int> byte(0, 0xFF);
    int ran = 0, failed = 0, broke_the_emulator = 0;
    for (int change = 0; change < changes; ++change) {
        std::vector<uint8_t> program = original;
        const std::size_t at = code_start + place(random);
        program[at] = static_cast<uint8_t>(byte(random));
        try {
            cli::run_with_keys(program, keys, temporary.path(), {}, options);
            ++ran;
        } catch (const emu::Fault&) {
            ++failed;
        } catch (const cli::EmulatorFailure& failure) {
            EXPECT_NE(std::string(failure.what()).find("the emulator failed"), std::string::npos) << failure.what();
            ++broke_the_emulator;
        }
    }
    EXPECT_EQ(ran + failed + broke_the_emulator, changes);
    EXPECT_GT(failed, 0) << "the changes reach the code that runs";
    std::printf("%d changed programs: %d ran, %d failed, %d broke the emulator\n", changes, ran, failed,
                broke_the_emulator);
}

// A signal ends shot while the program runs on, its file in the sandbox:
// the sandbox goes with it, and the signal ends the command as it would.
TEST_F(HostilePrograms, ASignalWhileAProgramRunsLeavesNoTemporaryFiles) {
    put_program("RUNS.EXE", test_support::program_of(hostile::saves_after_a_key(hostile::Then::runs_on)));
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        PseudoTerminal shot({SELFDOC_PROGRAM, "shot", "RUNS.EXE", "--keys", "Enter", "-o", "s.png"}, {25, 80},
                            {"TMPDIR=" + temporary.path().string()}, folder.path());
        const auto saved = [&] {
            for (const auto& entry : fs::directory_iterator(temporary.path()))
                if (fs::exists(entry.path() / "A.TXT")) return true;
            return false;
        };
        const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!saved() && std::chrono::steady_clock::now() < given_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(saved()) << "the program saved nothing in its sandbox";
        shot.send_signal(signal_number);
        const int status = shot.wait_for_end();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_FALSE(temporary_files_left());
        EXPECT_EQ(listing(), std::vector<std::string>{"RUNS.EXE"});
    }
}

}  // namespace
