// SPDX-License-Identifier: MIT
// A program made before the viewer was 8086 code: OLD386.EXE was built from
// old386.txt by the viewer for the 386 and later, whose area took 3,470 bytes,
// so its document block lies further on than a new program's. selfdoc still
// reads its document back, makes its page and runs it; the tests' emulated
// PC, which holds the viewer to the 8086, finds its 386 code at once.
#include "emulator/emulator_errors.h"
#include "host/file_io.h"
#include "tests/cli/view/pseudo_terminal.h"
#include "tests/support/command_tour.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

const fs::path programs = OLDER_PROGRAMS;
constexpr std::string_view shown_words = "Its document reads back whole";

std::string old_document() {
    const std::vector<uint8_t> bytes = host::read_whole_file(programs / "old386.txt");
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> old_program() { return host::read_whole_file(programs / "OLD386.EXE"); }

class OlderPrograms : public test_support::SelfdocTest {
protected:
    void SetUp() override {
        const std::vector<uint8_t> program = old_program();
        put("OLD386.EXE", std::string(program.begin(), program.end()));
    }
};

TEST_F(OlderPrograms, ReadBackInTextPageAndPicture) {
    ASSERT_EQ(selfdoc({"text", "OLD386.EXE", "-o", "OLD.TXT"}).status, 0);
    EXPECT_EQ(file("OLD.TXT"), old_document());
    ASSERT_EQ(selfdoc({"web", "OLD386.EXE", "-o", "old.html"}).status, 0);
    EXPECT_FALSE(file("old.html").empty());
    // F1 puts the anchor's line on top.
    ASSERT_EQ(selfdoc({"shot", "OLD386.EXE", "--keys", "F1", "-o", "old.txt"}).status, 0);
    const std::string shot = file("old.txt");
    EXPECT_EQ(shot.find(std::string(shown_words)), shot.find('\n') + 1) << shot;
    EXPECT_NE(shot.find("Row=0003,Col=001"), std::string::npos) << shot;
}

TEST_F(OlderPrograms, RunInTheTerminal) {
    PseudoTerminal terminal({SELFDOC_PROGRAM, "view", "OLD386.EXE"}, {25, 80},
                            {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}, folder.path());
    ASSERT_TRUE(terminal.read_until(shown_words)) << terminal.output();
    terminal.type("\x1b");
    const int status = terminal.wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The old program does on the emulated PC what the host core does, key for
// key; with the 8086 held to, its start-up's second instruction, which takes
// SP into ESP, is a fault.
TEST(OlderProgramsOnTheEmulatedPc, AgreeWithTheHostCoreButNeedA386) {
    viewer_test::RunSetup on_a_386;
    on_a_386.only_8086 = false;
    const viewer_test::Outcome old = viewer_test::run_program(old_program(), viewer_test::whole_tour(), on_a_386);
    const viewer_test::Outcome host = viewer_test::run_on_host(old_document(), viewer_test::whole_tour());
    EXPECT_TRUE(old.quit);
    EXPECT_EQ(viewer_test::difference(host, old), std::nullopt);
    try {
        viewer_test::run_program(old_program(), viewer_test::whole_tour());
        ADD_FAILURE() << "the 386 program ran with the 8086 held to";
    } catch (const emu::Fault& fault) {
        EXPECT_NE(std::string(fault.what()).find("at 1000:023E: an instruction the 8086 lacks (bytes 66 0F B7 E4)"),
                  std::string::npos)
            << fault.what();
    }
}

}  // namespace
