// SPDX-License-Identifier: MIT
// A small file system of its own, for a disk that fills; only a user allowed
// to mount one gets it.
#pragma once

#include <filesystem>
#include <string>

#include <sys/mount.h>

namespace test_support {

class SmallDisk {
public:
    // size as tmpfs takes it: "16k".
    SmallDisk(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
        std::filesystem::create_directories(folder);
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

}  // namespace test_support
