// SPDX-License-Identifier: MIT
#include "tests/emulator/test_programs.h"

#include "image/mz_header.h"
#include "tests/support/screen_text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace emu_test {

std::vector<uint8_t> program_image(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(TEST_PROGRAM_DIR) / (name + ".bin");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("no test program " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> exe_file(std::span<const uint8_t> image) {
    std::vector<uint8_t> file(image::mz_header_size + image.size());
    std::ranges::copy(image::mz_header(image.size()), file.begin());
    std::ranges::copy(image, file.begin() + image::mz_header_size);
    return file;
}

std::vector<uint8_t> program_exe(const std::string& name) {
    return exe_file(program_image(name));
}

std::string program_address(uint16_t offset) {
    return emu::segment_address(emu::program_segment, offset);
}

std::string row_text(const pc::Machine& machine, int row) {
    return test_support::trimmed(test_support::row_text(machine.snapshot(), row));
}

}  // namespace emu_test
