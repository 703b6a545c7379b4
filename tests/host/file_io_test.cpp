// SPDX-License-Identifier: MIT
// A file replaced in one step: whole, or not at all and the old file as it
// was, with nothing of the attempt left beside it; and one added only where
// its name is free.
#include "host/file_io.h"

#include "tests/support/files.h"
#include "tests/support/small_disk.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(ReplaceFile, TakesThePlaceWholeOrLeavesTheOldFileAsItWas) {
    const test_support::TemporaryFolder folder;
    const fs::path disk_folder = folder.path() / "disk";
    const test_support::SmallDisk disk(disk_folder, "64k");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs the privilege to mount";
    const fs::path target = disk_folder / "OUT.EXE";
    test_support::write_file(target, "old");

    host::replace_file(target, std::vector<uint8_t>(1000, 'n'));
    EXPECT_EQ(test_support::read_file(target), std::string(1000, 'n'));
    EXPECT_EQ(names_in(disk_folder), std::vector<std::string>{"OUT.EXE"});

    try {
        host::replace_file(target, std::vector<uint8_t>(1 << 20, 'x'));
        ADD_FAILURE() << "a megabyte went onto a disk of 64 KB";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_space_on_device);
    }
    EXPECT_EQ(test_support::read_file(target), std::string(1000, 'n'));
    EXPECT_EQ(names_in(disk_folder), std::vector<std::string>{"OUT.EXE"});
}

// Added only where the name is free: a file or a link already there stays,
// and nothing of the attempt is left beside it.
TEST(AddWholeFile, WritesWhereTheNameIsFreeAndLeavesWhatIsThere) {
    const test_support::TemporaryFolder folder;
    host::add_whole_file(folder.path() / "NEW.TXT", std::vector<uint8_t>{'n', 'e', 'w'});
    EXPECT_EQ(test_support::read_file(folder.path() / "NEW.TXT"), "new");
    test_support::write_file(folder.path() / "elsewhere", "kept");
    fs::create_symlink("elsewhere", folder.path() / "LINK.TXT");
    for (const char* name : {"NEW.TXT", "LINK.TXT"}) {
        try {
            host::add_whole_file(folder.path() / name, std::vector<uint8_t>{'x'});
            ADD_FAILURE() << name << " was written over";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::errc::file_exists) << name;
        }
    }
    EXPECT_EQ(test_support::read_file(folder.path() / "NEW.TXT"), "new");
    EXPECT_EQ(test_support::read_file(folder.path() / "elsewhere"), "kept");
    EXPECT_EQ(names_in(folder.path()).size(), 3u);
}

}  // namespace
