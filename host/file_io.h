// SPDX-License-Identifier: MIT
// Reading a whole file (or standard input) and replacing one in a single
// step, for the commands.
// They throw std::system_error whose code tells why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace host {

// A file that holds more than the reader was asked to take.
struct FileTooLarge : std::length_error {
    using std::length_error::length_error;
};

// Reads at most most_bytes and one byte more, so that an endless or a huge
// file is refused at once: FileTooLarge when that byte is there.
std::vector<uint8_t> read_whole_file(const std::filesystem::path& path,
                                     std::size_t most_bytes = std::numeric_limits<std::size_t>::max());

// Standard input read to its end in the same way.
std::vector<uint8_t> read_standard_input(std::size_t most_bytes);

// Writes a file that is not there yet (none is replaced), its mode narrowed by
// the umask, without waiting for the disk; a failure may leave a part of it,
// so this is for a folder that goes whole on a failure.
void write_new_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Writes a file of its own in path's folder that takes path's place once it is
// on the disk whole (host/pending_file.h), so that a failure leaves no partial
// file and whatever path held before untouched. A file it replaces keeps its
// permission bits and, where the host lets it, its owner.
void replace_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The same, but only where path names nothing: anything there, even a file
// that came since the caller looked, stays, and the error is EEXIST.
void add_whole_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace host
