// SPDX-License-Identifier: MIT
// DOS file calls through the registers, into the machine's sandbox.
#include "tests/emulator/test_programs.h"

#include "services/ascii.h"
#include "tests/support/files.h"

#include <algorithm>

namespace emu_test {
namespace {

// The sandbox's one file whose name is name in any case.
std::string contents_of(const std::filesystem::path& folder, std::string name) {
    const auto lower = [](std::string text) {
        std::ranges::transform(text, text.begin(), ascii::lower);
        return text;
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (lower(entry.path().filename().string()) != lower(name)) continue;
        return test_support::read_file(entry.path());
    }
    return "(no " + name + ")";
}

// dos_files shows 'k' for each call that clears the carry, 'E' and the error
// code for each that sets it, and the write's count: create, write, close,
// open, close OUT.TXT; open a missing file; create with an empty name; write
// and close a handle never opened.
TEST_F(MachineTest, DosFileCallsSetTheCarryAndAx) {
    emu::EmulatedPc pc(program_exe("dos_files"), machine);
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(row_text(machine, 0), "kk5kkkE2E3E6E6");
    EXPECT_EQ(contents_of(machine.sandbox(), "OUT.TXT"), "hello");
}

// In the user's folder a file that was there is refused as DOS refuses a
// read-only one, access denied (5), and stays as it was.
TEST_F(MachineTest, AFileThatWasThereIsAccessDeniedInTheUsersFolder) {
    std::ofstream(sandbox.path() / "OUT.TXT") << "mine";
    pc::Machine guarded(sandbox.path(), pc::FolderPolicy::keep_existing);
    emu::EmulatedPc pc(program_exe("dos_files"), guarded);
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(row_text(guarded, 0), "E5E66E6E5E6E2E3E6E6");
    EXPECT_EQ(contents_of(sandbox.path(), "OUT.TXT"), "mine");
}

}  // namespace
}  // namespace emu_test
