// SPDX-License-Identifier: MIT
// Loading as DOS does: which files are refused, and what a program finds at its start.
#include "tests/emulator/test_programs.h"

#include "image/image_builder.h"

#include <functional>

namespace emu_test {
namespace {

using Change = std::function<void(std::vector<uint8_t>&)>;

Change header_word(std::size_t offset, uint16_t value) {
    return [=](std::vector<uint8_t>& file) { put_word(file, offset, value); };
}

Change image_of_size(std::size_t size) {
    return [=](std::vector<uint8_t>& file) { file = exe_file(std::vector<uint8_t>(size, 0x90)); };
}

struct Refusal {
    const char* name;
    Change change;  // to a valid program's file
    const char* reason;
    friend void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
};

class LoaderRefusal : public MachineTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoaderRefusal, SaysWhyTheFileIsNoProgram) {
    std::vector<uint8_t> file = program_exe("hello");
    GetParam().change(file);
    try {
        emu::EmulatedPc pc(file, machine);
        FAIL() << "loaded";
    } catch (const emu::LoadError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoaderRefusal,
    ::testing::Values(
        Refusal{"Empty", [](auto& file) { file.clear(); }, "0 bytes, too short"},
        Refusal{"ShorterThanAHeader", [](auto& file) { file.resize(27); }, "27 bytes, too short"},
        Refusal{"NoSignature", [](auto& file) { file[0] = 'Z'; }, "does not begin with \"MZ\""},
        Refusal{"Truncated", [](auto& file) { file.pop_back(); }, "the file has 91"},
        Refusal{"BytesBehindTheImage", [](auto& file) { file.push_back(0); }, "the file has 93"},
        Refusal{"NoPages", header_word(0x04, 0), "give no file length"},
        Refusal{"LastPageOverfull", header_word(0x02, 512), "give no file length"},
        Refusal{"HeaderTooShort", header_word(0x08, 1), "a header of 16 bytes"},
        Refusal{"HeaderBeyondTheFile", header_word(0x08, 6), "a header of 96 bytes in a file of 92"},
        Refusal{"Relocations", header_word(0x06, 1), "1 relocation entries"},
        Refusal{"NoRoomForTheStack", image_of_size(0x10000 - 0x100 - 0x100 + 1), "no room for the stack"},
        Refusal{"MoreExtraMemoryThanTheSegment", header_word(0x0A, 0x1000 - 1), "extra paragraphs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MachineTest, LoadsTheLargestImageTheBuilderMakes) {
    const std::vector<uint8_t> file = exe_file(std::vector<uint8_t>(0x10000 - image::stack_reserve - 0x100, 0x90));
    EXPECT_NO_THROW(emu::EmulatedPc(file, machine));
}

TEST_F(MachineTest, RefusesACodeEndOutsideTheImage) {
    const std::vector<uint8_t> file = program_exe("hello");
    const auto image_end = static_cast<uint16_t>(0x100 + program_image("hello").size());
    for (const uint16_t code_end : {uint16_t{0x00FF}, static_cast<uint16_t>(image_end + 1)}) {
        SCOPED_TRACE(code_end);
        EXPECT_THROW(emu::EmulatedPc(file, machine, {.code_end = code_end}), emu::LoadError);
    }
    EXPECT_NO_THROW(emu::EmulatedPc(file, machine, {.code_end = image_end}));
}

// start_state shows CS, ES and SS less DS, then whether SP, the prefix's
// int 20h, its memory top and its empty command tail are as DOS leaves them,
// and ends by a far return to the prefix.
struct StartHeader {
    const char* name;
    uint16_t relative_cs;
    uint16_t ip;
    const char* shown;
    friend void PrintTo(const StartHeader& header, std::ostream* out) { *out << header.name; }
};

class StartState : public MachineTest, public ::testing::WithParamInterface<StartHeader> {};

TEST_P(StartState, IsWhatDosLeaves) {
    std::vector<uint8_t> file = program_exe("start_state");
    put_word(file, 0x16, GetParam().relative_cs);
    put_word(file, 0x14, GetParam().ip);
    emu::EmulatedPc pc(file, machine);
    EXPECT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(row_text(machine, 0), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, StartState,
    ::testing::Values(
        // The viewer's header: CS wraps round to the prefix's segment.
        StartHeader{"CodeInThePrefixSegment", 0xFFF0, 0x0100, "000YYYY"},
        // The load segment itself, 16 paragraphs on, with IP past the first jump.
        StartHeader{"CodeInTheLoadSegment", 0x0000, 0x0002, "@00YYYY"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace emu_test
