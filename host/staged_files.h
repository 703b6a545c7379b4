// SPDX-License-Identifier: MIT
// A set of files that takes the place of what its names held all together or
// not at all: each file is written whole into a hidden folder of its own
// beside its target first, and only once every one is written are they
// renamed onto their targets, in the order they were added. A failure before
// that leaves every target as it was; what was written goes, as it does when
// a signal ends the process.
#pragma once

#include "host/signal_cleanup.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace host {

// A rename that failed part way: the files before it stand in place, the one
// named and those after it do not.
struct PartlyInPlace : std::system_error {
    PartlyInPlace(std::error_code code, std::size_t in_place)
        : std::system_error(code, "rename"), in_place(in_place) {}
    std::size_t in_place;  // how many files were put in place
};

class StagedFiles {
public:
    // The targets are files of folder. Throws std::system_error when no
    // folder can be made beside them.
    explicit StagedFiles(const std::filesystem::path& folder);
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes the file that is to become folder/name. Throws std::system_error.
    void add(const std::string& name, std::span<const uint8_t> bytes);

    // Every file written onto its target, which keeps the permission bits of
    // a file it replaces; throws PartlyInPlace when a rename fails.
    void put_in_place();

private:
    std::filesystem::path folder_;
    std::filesystem::path staging_;
    std::optional<RemovedOnSignal> removed_on_signal_;
    std::vector<std::string> names_;
};

}  // namespace host
