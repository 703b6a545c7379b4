// SPDX-License-Identifier: MIT
#include "tests/support/files.h"

#include "host/file_io.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace test_support {

std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

std::string read_file(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = host::read_whole_file(path);
    return {bytes.begin(), bytes.end()};
}

void write_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void write_file(const std::filesystem::path& path, std::string_view text) {
    write_file(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> tree_files(const std::filesystem::path& tree) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (auto entry = fs::recursive_directory_iterator(tree); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory() &&
            (name == ".git" || name == "node_modules" || fs::exists(entry->path() / "CMakeCache.txt"))) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file()) {
            files.push_back(entry->path().lexically_relative(tree).generic_string());
        }
    }
    std::ranges::sort(files);
    return files;
}

}  // namespace test_support
