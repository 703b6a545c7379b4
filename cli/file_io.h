// Reading a whole file and replacing one in a single step, for the commands.
// Both throw std::system_error whose code tells why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path);

// Writes a temporary file in path's folder and renames it onto path, so that a
// failure leaves no partial file and whatever path held before untouched.
void replace_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);
