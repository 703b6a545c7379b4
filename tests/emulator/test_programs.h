// SPDX-License-Identifier: MIT
// The tiny test programs, made into .EXE files as the viewer's are, and a
// simulated PC with a sandbox folder of its own to run them on.
#pragma once

#include "emulator/emulated_pc.h"
#include "emulator/hex_text.h"
#include "image/little_endian.h"
#include "platform/pc/pc_machine.h"
#include "tests/support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace emu_test {

using little_endian::put_word;
using little_endian::word;

// The load image of programs/<name>.s, as assembled for address 0x0100.
std::vector<uint8_t> program_image(const std::string& name);

// The viewer's header followed by image.
std::vector<uint8_t> exe_file(std::span<const uint8_t> image);
std::vector<uint8_t> program_exe(const std::string& name);


// "1000:0103" for an image address in the program's segment.
std::string program_address(uint16_t offset);

// The characters of a row, from column 0, with trailing blanks dropped.
std::string row_text(const pc::Machine& machine, int row);

using Sandbox = test_support::TemporaryFolder;

class MachineTest : public ::testing::Test {
protected:
    Sandbox sandbox;
    pc::Machine machine{sandbox.path()};
};

}  // namespace emu_test
