// SPDX-License-Identifier: MIT
// Print or save (key T): the prompt, and the stored text written whole to a
// file or a printer.
#include "tests/support/documents.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

namespace viewer_test {
namespace {

const Key print_or_save = keys::typed('t');
Script save_as(const std::string& name) { return Script{print_or_save} << name << keys::enter; }

const std::string document = "~1FTitle~07 with ~~ and ~#1 codes\n" + numbered_lines(40);

TEST(PrintOrSave, ThePromptOnABlankedWindow) {
    const auto& screen = run_viewer(document, Script{keys::page_down, print_or_save}).last();
    EXPECT_EQ(row_text(screen, 1), std::string(80, ' '));
    EXPECT_EQ(row_text(screen, 2).substr(0, 54), "  If you want to write to a file enter the file name. ");
    EXPECT_EQ(row_text(screen, 3).substr(0, 51), "  If you want to print the file enter LPT1 or LPT2 ");
    EXPECT_EQ(row_text(screen, 4), std::string(80, ' '));
    EXPECT_EQ(row_text(screen, 5).substr(0, 9), "  ENTER: ");
    EXPECT_EQ(screen.cursor, (pc::Cursor{5, 9}));
    EXPECT_EQ(attribute_at(screen, 5, 9), 0x70);
    EXPECT_EQ(attribute_at(screen, 5, 72), 0x70);
    EXPECT_EQ(attribute_at(screen, 5, 73), attribute_at(screen, 5, 0)) << "the field is 64 cells";
    EXPECT_EQ(row_text(screen, 24).substr(63, 8), "Row=0019") << "the status row stays while the name is edited";
}

TEST(PrintOrSave, WritesExactlyTheStoredText) {
    const auto stored = stored_text(document);
    // A new file; a longer file that exists; a name kept from the last use.
    const Outcome fresh = run_viewer(document, save_as("out.txt"));
    EXPECT_EQ(fresh.files.at("OUT.TXT"), stored);
    const Outcome longer = run_viewer(document, save_as("out.txt"), RunSetup{{{"OUT.TXT", std::vector<uint8_t>(20000, 'z')}}});
    EXPECT_EQ(longer.files.at("OUT.TXT"), stored);
    const Outcome twice = run_viewer(document, save_as("out.txt") << print_or_save << keys::enter);
    EXPECT_EQ(twice.files.at("OUT.TXT"), stored);
}

TEST(PrintOrSave, WhenCreateFailsTheOpenedFileIsCutToTheText) {
    const auto stored = stored_text(document);
    RunSetup setup{{{"OLD.TXT", std::vector<uint8_t>(20000, 'z')}}};
    setup.refuse_creates = true;
    EXPECT_EQ(run_viewer(document, save_as("old.txt"), setup).files.at("OLD.TXT"), stored);
    // Neither create nor open: nothing is written.
    EXPECT_TRUE(run_viewer(document, save_as("new.txt"), RunSetup{.files = {}, .refuse_creates = true}).files.empty());
}

TEST(PrintOrSave, PrintersGetTheTextInOneWrite) {
    const auto stored = stored_text(document);
    const Outcome first = run_viewer(document, save_as("LPT1"));
    EXPECT_EQ(first.files.at("lpt1.out"), stored);
    const Outcome second = run_viewer(document, save_as("lpt2"));
    EXPECT_EQ(second.files.at("lpt2.out"), stored);
    EXPECT_EQ(second.files.count("LPT2"), 0u);
}

TEST(PrintOrSave, EveryOutcomeComesBackToTheSamePage) {
    const Script before = Script{keys::page_down, keys::right};
    const auto& page = run_viewer(document, before).last();
    for (const Script& then : {save_as("page.txt"), Script{print_or_save, keys::esc}, save_as("..\\out"),
                               Script{print_or_save, keys::enter}}) {
        const Outcome outcome = run_viewer(document, Script(before) << then);
        EXPECT_EQ(outcome.last(), page);
    }
}

TEST(PrintOrSave, EscWritesNothingAndEmptiesTheName) {
    const Outcome outcome = run_viewer(document, Script{print_or_save} << "gone.txt" << keys::esc << print_or_save);
    EXPECT_TRUE(outcome.files.empty());
    EXPECT_EQ(row_text(outcome.last(), 5).substr(9, 64), std::string(64, ' '));
}

TEST(PrintOrSave, NamesThatLeaveTheFolderWriteNothing) {
    for (const char* name : {"..\\escape.txt", "/tmp/escape.txt", "C:\\..\\escape.txt", "sub\\none.txt"}) {
        const Outcome outcome = run_viewer(document, save_as(name));
        EXPECT_TRUE(outcome.files.empty()) << name;
    }
}

}  // namespace
}  // namespace viewer_test
