// SPDX-License-Identifier: MIT
// A folder of its own for a test or a run, removed with everything in it
// afterwards; files are put into it and read back by name.
#pragma once

#include "host/temporary_folder.h"
#include "tests/support/files.h"

#include <cstdint>
#include <span>
#include <string>

namespace test_support {

using FolderFiles = host::FolderFiles;

class TemporaryFolder : public host::TemporaryFolder {
public:
    void put(const std::string& name, std::span<const uint8_t> bytes) const { write_file(path() / name, bytes); }
    void put(const std::string& name, std::string_view text) const { write_file(path() / name, text); }
};

}  // namespace test_support
