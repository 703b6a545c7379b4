// SPDX-License-Identifier: MIT
// A new folder of its own under the system's temporary folder, removed with
// everything in it when it goes, or when a signal ends the process: for a DOS
// drive, a sandbox, a test.
#pragma once

#include "host/file_descriptor.h"
#include "host/signal_cleanup.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace host {

using FolderFiles = std::map<std::string, std::vector<uint8_t>>;

// Every plain file directly in a folder, by name.
inline FolderFiles folder_files(const std::filesystem::path& folder) {
    FolderFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "selfdoc-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw_errno("mkdtemp");
        path_ = pattern;
        removed_on_signal_.emplace(path_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    FolderFiles files() const { return folder_files(path_); }

private:
    std::filesystem::path path_;
    std::optional<RemovedOnSignal> removed_on_signal_;
};

}  // namespace host
