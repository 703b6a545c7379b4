// SPDX-License-Identifier: MIT
// Bytes and files as the tests make and read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// A text's bytes, as a file or a document block holds them.
std::vector<uint8_t> bytes_of(std::string_view text);

// A whole file, its bytes as characters; std::system_error when it cannot be
// read, so that a file a test expects and does not find fails it loudly.
std::string read_file(const std::filesystem::path& path);

// The file made to hold exactly these bytes, or std::runtime_error.
void write_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void write_file(const std::filesystem::path& path, std::string_view text);

// The paths from the top of every file of a source tree, in order, passing
// over .git, node_modules and build trees (a folder holding CMakeCache.txt).
std::vector<std::string> tree_files(const std::filesystem::path& tree);

}  // namespace test_support
