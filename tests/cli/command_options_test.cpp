// SPDX-License-Identifier: MIT
// Every subcommand takes its options as Unix tools do: a value attached or
// apart, long options with "=" or apart, options before or after the file,
// and "--" before a file whose name begins with "-".
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::run_selfdoc;

const std::vector<uint8_t> document = {'A', '\r', '\n'};

std::vector<uint8_t> program() { return image::make_exe(viewer_area::bytes(), image::prepare_text(document)); }

TEST(CommandOptions, BuildTakesItsOutputInEveryForm) {
    const std::vector<std::vector<std::string>> forms = {
        {"build", "doc.txt", "-o", "OUT.EXE"},       {"build", "doc.txt", "-oOUT.EXE"},
        {"build", "doc.txt", "--output", "OUT.EXE"}, {"build", "doc.txt", "--output=OUT.EXE"},
        {"build", "-o", "OUT.EXE", "doc.txt"},       {"build", "--out=OUT.EXE", "doc.txt"},
    };
    for (const auto& arguments : forms) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const test_support::TemporaryFolder folder;
        folder.put("doc.txt", document);
        const auto run = run_selfdoc(arguments, folder.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(folder.files(), (test_support::FolderFiles{{"OUT.EXE", program()}, {"doc.txt", document}}));
    }
}

TEST(CommandOptions, ADoubleDashEndsTheOptions) {
    const test_support::TemporaryFolder folder;
    folder.put("-doc.txt", document);
    const auto built = run_selfdoc({"build", "-o", "OUT.EXE", "--", "-doc.txt"}, folder.path());
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(folder.files().at("OUT.EXE"), program());

    // What follows "--" is a file even when it looks like an option.
    const auto viewed = run_selfdoc({"view", "--", "--help"}, folder.path());
    EXPECT_EQ(viewed.status, 1);
    EXPECT_EQ(viewed.err, "--help: error: cannot read: No such file or directory\n");
}

TEST(CommandOptions, ViewTakesItsFolderInEveryForm) {
    // A folder that is not there is refused before the terminal is touched,
    // which shows the option reached the command.
    const std::vector<std::vector<std::string>> forms = {
        {"view", "doc.txt", "--folder", "nowhere"},
        {"view", "--folder=nowhere", "doc.txt"},
        {"view", "--fold", "nowhere", "doc.txt"},
    };
    for (const auto& arguments : forms) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const test_support::TemporaryFolder folder;
        folder.put("doc.txt", document);
        const auto run = run_selfdoc(arguments, folder.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "nowhere: error: not a folder\n");
    }
}

struct Misuse {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(CommandOptions, WrongUsageIsExplainedWithStatus2) {
    const Misuse cases[] = {
        {{"build", "doc.txt", "-x"}, "selfdoc build: unknown option '-x'\n"},
        {{"build", "doc.txt", "--fast=yes"}, "selfdoc build: unknown option '--fast'\n"},
        {{"build", "doc.txt", "--output"}, "selfdoc build: -o needs a file name\n"},
        {{"build", "doc.txt", "-oA.EXE", "--output=B.EXE"}, "selfdoc build: -o given twice\n"},
        {{"view", "doc.txt", "--folder"}, "selfdoc view: --folder needs a folder\n"},
        {{"view", "-h", "--nope"}, "selfdoc view: unknown option '--nope'\n"},
    };
    for (const Misuse& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const test_support::TemporaryFolder folder;
        const auto run = run_selfdoc(c.arguments, folder.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Try 'selfdoc " + c.arguments.front() + " --help'."), std::string::npos) << run.err;
        EXPECT_TRUE(folder.files().empty());
    }
}

}  // namespace
