// SPDX-License-Identifier: MIT
// A set of files put in place together: all of them or, on a failure before
// the renames, none, and on one during them, a count of those that stand.
#include "host/staged_files.h"

#include "tests/support/files.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

using test_support::bytes_of;

// Every entry of the folder, a folder's as "/".
std::map<std::string, std::string> entries(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        found[name] = entry.is_directory() ? "/" : test_support::read_file(entry.path());
    }
    return found;
}

class StagedFiles : public testing::Test {
protected:
    void SetUp() override {
        test_support::write_file(folder.path() / "OLD", "old");
        fs::permissions(folder.path() / "OLD", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    test_support::TemporaryFolder folder;
};

TEST_F(StagedFiles, TheFilesTakeTheirPlacesTogetherOnceAllAreWritten) {
    {
        host::StagedFiles staged(folder.path());
        staged.add("OLD", bytes_of("new"));
        staged.add("NEW", bytes_of("made"));
        const std::map<std::string, std::string> meanwhile = entries(folder.path());
        EXPECT_EQ(meanwhile.at("OLD"), "old");
        EXPECT_FALSE(meanwhile.contains("NEW"));
        EXPECT_EQ(meanwhile.size(), 2u) << "the files wait in a folder of their own";
        staged.put_in_place();
    }
    EXPECT_EQ(entries(folder.path()), (std::map<std::string, std::string>{{"NEW", "made"}, {"OLD", "new"}}));
    EXPECT_EQ(fs::status(folder.path() / "OLD").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "the replaced file's permissions are kept";
}

TEST_F(StagedFiles, AFailureBeforeTheRenamesChangesNothing) {
    {
        host::StagedFiles staged(folder.path());
        staged.add("OLD", bytes_of("new"));
        EXPECT_THROW(staged.add("no/such/folder", bytes_of("lost")), std::system_error);
    }
    EXPECT_EQ(entries(folder.path()), (std::map<std::string, std::string>{{"OLD", "old"}}));
}

// A folder where the second file goes stops the renames there: the first
// file stands, the second and the third do not.
TEST_F(StagedFiles, ARenameThatFailsSaysHowManyFilesStand) {
    fs::create_directories(folder.path() / "IN_THE_WAY" / "inside");
    {
        host::StagedFiles staged(folder.path());
        staged.add("OLD", bytes_of("new"));
        staged.add("IN_THE_WAY", bytes_of("never"));
        staged.add("LAST", bytes_of("never"));
        try {
            staged.put_in_place();
            ADD_FAILURE() << "put in place over a folder";
        } catch (const host::PartlyInPlace& failure) {
            EXPECT_EQ(failure.in_place, 1u);
        }
    }
    EXPECT_EQ(entries(folder.path()), (std::map<std::string, std::string>{{"IN_THE_WAY", "/"}, {"OLD", "new"}}));
}

}  // namespace
