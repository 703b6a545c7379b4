// SPDX-License-Identifier: MIT
// The volumes of a document split by --split, written as a set: all of them
// take their places together or none does, and an older set's volumes past
// the new count go.
#include "image/stored_document.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;

// Some 150 KB of lines: three volumes.
std::string three_volumes_of_text() {
    std::string text;
    for (int line = 0; text.size() < 150'000; ++line) text += "Line " + std::to_string(line) + " of a long text.\n";
    return text;
}

class VolumeWriting : public test_support::SelfdocTest {
protected:
    void put_old_set(const fs::path& where, int count) const {
        for (int number = 1; number <= count; ++number)
            test_support::write_file(where / ("BIG" + std::to_string(number) + ".EXE"), "old");
    }
};

TEST_F(VolumeWriting, ANewSetTakesThePlaceOfAnOlderOneWhole) {
    put("big.txt", three_volumes_of_text());
    put_old_set(folder.path(), 5);
    const ProcessOutcome built = selfdoc({"build", "--split", path("big.txt"), "-o", path("BIG.EXE")});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"BIG1.EXE", "BIG2.EXE", "BIG3.EXE", "big.txt"}));
    for (const char* volume : {"BIG1.EXE", "BIG2.EXE", "BIG3.EXE"})
        EXPECT_NO_THROW(image::stored_document_text(test_support::bytes_of(file(volume)))) << volume;

    // A document that fits is one program: the numbered names are no part of it.
    put("small.txt", "Small.\n");
    ASSERT_EQ(selfdoc({"build", "--split", path("small.txt"), "-o", path("BIG.EXE")}).status, 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{"BIG.EXE", "BIG1.EXE", "BIG2.EXE", "BIG3.EXE", "big.txt", "small.txt"}));
}

// A disk that fills as the volumes are written, by the file size limit on
// each file or by a disk that has room for two of three: the older set stands
// as it was, and nothing of the new one is left.
TEST_F(VolumeWriting, AFailureAsTheVolumesAreWrittenChangesNothing) {
    put("big.txt", three_volumes_of_text());
    put_old_set(folder.path(), 4);
    const ProcessOutcome limited = test_support::run_process(
        {"/bin/sh", "-c", "ulimit -f 16 && trap '' XFSZ && exec \"$0\" build --split big.txt -o BIG.EXE",
         SELFDOC_PROGRAM},
        folder.path());
    EXPECT_EQ(limited.status, 1);
    EXPECT_NE(limited.err.find("BIG1.EXE: error: cannot write: File too large"), std::string::npos) << limited.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"BIG1.EXE", "BIG2.EXE", "BIG3.EXE", "BIG4.EXE", "big.txt"}));
    for (const char* volume : {"BIG1.EXE", "BIG2.EXE", "BIG3.EXE", "BIG4.EXE"}) EXPECT_EQ(file(volume), "old") << volume;

    const fs::path disk_folder = folder.path() / "disk";
    const test_support::SmallDisk disk(disk_folder, "150k");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs the privilege to mount";
    put_old_set(disk_folder, 4);
    const ProcessOutcome full = selfdoc({"build", "--split", path("big.txt"), "-o", (disk_folder / "BIG.EXE").string()});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("BIG3.EXE: error: cannot write: No space left on device"), std::string::npos) << full.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk_folder)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"BIG1.EXE", "BIG2.EXE", "BIG3.EXE", "BIG4.EXE"}));
    for (const std::string& name : names) EXPECT_EQ(test_support::read_file(disk_folder / name), "old") << name;
}

}  // namespace
