// SPDX-License-Identifier: MIT
// A new folder of its own under the system's temporary folder, removed with
// everything in it when it goes, or when a signal ends the process: for a DOS
// drive, a sandbox, a test; and the making of such a folder anywhere.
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

#include <unistd.h>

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

// A new folder of pattern, as mkdtemp takes it, registered in removed: a
// constructor that makes one runs no destructor when it throws, so the folder
// goes here should its registration throw. Throws std::system_error when it
// cannot be made.
inline std::filesystem::path made_folder(std::string pattern, std::optional<RemovedOnSignal>& removed) {
    if (!mkdtemp(pattern.data())) throw_errno("mkdtemp");
    try {
        std::filesystem::path made = pattern;
        removed.emplace(made);
        return made;
    } catch (...) {
        ::rmdir(pattern.c_str());
        throw;
    }
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        path_ = made_folder((std::filesystem::temp_directory_path() / "selfdoc-XXXXXX").string(), removed_on_signal_);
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
