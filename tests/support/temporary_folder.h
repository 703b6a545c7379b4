// A folder of its own for a test or a run, removed with everything in it
// afterwards; files are put into it and read back by name.
#pragma once

#include "host/temporary_folder.h"

#include <cstdint>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

namespace test_support {

using FolderFiles = host::FolderFiles;

class TemporaryFolder : public host::TemporaryFolder {
public:
    void put(const std::string& name, std::span<const uint8_t> bytes) const {
        std::ofstream out(path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + (path() / name).string());
    }
};

}  // namespace test_support
