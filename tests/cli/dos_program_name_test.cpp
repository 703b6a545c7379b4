// SPDX-License-Identifier: MIT
// Program names and the DOS name rule: the name build gives a program, the
// names it warns about, and one rule for every byte, the same one that the
// simulated PC's DOS files read names by.
#include "cli/dos_program_name.h"
#include "platform/pc/pc_machine.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(DosProgramName, IsTheStemInCapitalsCutToEightCharacters) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"guide", "GUIDE.EXE"},
        {"Reference-Card", "REFERENC.EXE"},
        {"caf\xe9", "CAF\xe9.EXE"},  // only a to z change case
        {"12345678", "12345678.EXE"},
    };
    for (const auto& [stem, name] : cases) EXPECT_EQ(cli::dos_program_name(stem), name) << stem;
}

TEST(DosFileName, TakesAnEightThreeNameOfCharactersDosTakesAndNoDevice) {
    const std::pair<std::string_view, bool> cases[] = {
        {"GUIDE.EXE", true},     {"guide.exe", true},      {"ABCDEFGH.EXE", true}, {"A", true},
        {"A$B_C~1.COM", true},   {"A\x7F.EXE", true},      {"\xe9t\xe9.EXE", true},
        {"ABCDEFGHI.EXE", false}, {"GUIDE.EXEC", false},   {".EXE", false},        {"", false},
        {"A.B.EXE", false},      {"MY GUIDE.EXE", false},  {"A+B.EXE", false},     {"A\\B.EXE", false},
        {"A/B.EXE", false},      {"A:.EXE", false},        {"GUIDE.EXE:", false},  {"A\tB.EXE", false},
        {"NUL.EXE", false},      {"con.exe", false},       {"LPT1.EXE", false},    {"COM4", false},
        {"NULL.EXE", true},      {"LPT4.EXE", true},
    };
    for (const auto& [name, taken] : cases) EXPECT_EQ(cli::is_dos_file_name(name), taken) << name;
}

// The bytes that build's warning takes in a program's name are those the
// sandbox takes in a file's name: every byte but the dot and the separators,
// which part a name rather than stand in it.
TEST(DosFileName, AgreesWithTheSandboxOnEveryByte) {
    const test_support::TemporaryFolder sandbox;
    pc::Machine machine(sandbox.path());
    for (int byte = 0; byte < 0x100; ++byte) {
        if (byte == '.' || byte == '/' || byte == '\\') continue;
        const std::string name = std::string("AB") + static_cast<char>(byte) + ".EXE";
        const std::optional<uint16_t> handle = machine.create_file(name);
        if (handle) machine.close_file(*handle);
        EXPECT_EQ(cli::is_dos_file_name(name), handle.has_value()) << "byte " << byte;
    }
}

}  // namespace
