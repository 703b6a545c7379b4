// SPDX-License-Identifier: MIT
// selfdoc build run as a program, in a fresh folder for each test.
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "tests/support/files.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;

using test_support::read_file;
using test_support::write_file;

class BuildCommand : public test_support::SelfdocTest {};

std::string expected_program(std::string_view document) {
    const std::vector<uint8_t> raw(document.begin(), document.end());
    const auto program = image::make_exe(viewer_area::bytes(), image::prepare_text(raw));
    return {program.begin(), program.end()};
}

TEST_F(BuildCommand, WritesTheProgramAndNothingElse) {
    const std::string document = "A ~0Fbold~07 title and ~~ a tilde\nSome text.\n";
    write_file(path("doc.txt"), document);
    const ProcessOutcome run = selfdoc({"build", path("doc.txt"), "-o", path("OUT.EXE")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(path("OUT.EXE")), expected_program(document));
    EXPECT_EQ(listing(), (std::vector<std::string>{"OUT.EXE", "doc.txt"}));
}

TEST_F(BuildCommand, ReplacesAnExistingOutput) {
    write_file(path("doc.txt"), "new\r\n");
    write_file(path("OUT.EXE"), "old program");
    EXPECT_EQ(selfdoc({"build", path("doc.txt"), "-o", path("OUT.EXE")}).status, 0);
    EXPECT_EQ(read_file(path("OUT.EXE")), expected_program("new\r\n"));
}

// DOS runs a program by an 8.3 name: the default is the input's name as DOS
// keeps it, and a name DOS cannot run is written all the same, with a warning.
TEST_F(BuildCommand, NamesTheProgramAsDosRunsItAndWarnsOfANameItCannotRun) {
    struct Case {
        std::vector<std::string> arguments;
        std::string written;
        bool warned;
    };
    const Case cases[] = {
        {{"guide.txt"}, "GUIDE.EXE", false},
        {{"guide.md.txt"}, "GUIDE.MD.EXE", true},
        {{"reference-card.txt"}, "REFERENC.EXE", false},
        {{"guide.txt", "-o", "SHORT.EXE"}, "SHORT.EXE", false},
        {{"guide.txt", "-o", "short.exe"}, "short.exe", false},
        {{"guide.txt", "-o", "A$B_C~1.COM"}, "A$B_C~1.COM", false},
        {{"guide.txt", "-o", "longer-name.exe"}, "longer-name.exe", true},
        {{"guide.txt", "-o", "GUIDE.EXEC"}, "GUIDE.EXEC", true},
        {{"guide.txt", "-o", "my guide.exe"}, "my guide.exe", true},
        {{"guide.txt", "-o", "a+b.exe"}, "a+b.exe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const test_support::TemporaryFolder work;
        write_file(work.path() / c.arguments.front(), "A\r\n");
        std::vector<std::string> arguments = {"build"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessOutcome run = test_support::run_selfdoc(arguments, work.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(read_file(work.path() / c.written), expected_program("A\r\n"));
        EXPECT_EQ(run.err, c.warned ? c.written + ": warning: not an 8.3 DOS name: DOS cannot run the program under it\n"
                                    : "");
    }
}

TEST_F(BuildCommand, AReplacedProgramKeepsItsPermissions) {
    write_file(path("doc.txt"), "A\r\n");
    for (const fs::perms permissions : {fs::perms(0755), fs::perms(0600), fs::perms(0640)}) {
        write_file(path("OUT.EXE"), "old program");
        fs::permissions(path("OUT.EXE"), permissions);
        EXPECT_EQ(selfdoc({"build", path("doc.txt"), "-o", path("OUT.EXE")}).status, 0);
        EXPECT_EQ(read_file(path("OUT.EXE")), expected_program("A\r\n"));
        EXPECT_EQ(fs::status(path("OUT.EXE")).permissions(), permissions);
    }
}

// The file is refused once it holds more than could ever fit, before it is
// read whole: an endless one ends at once instead of taking all memory.
TEST_F(BuildCommand, RefusesAFileLargerThanAnyDocumentThatFits) {
    const std::string limit = "262144";
    write_file(path("huge.txt"), std::string(262145, 'x'));
    for (const std::string& input : {path("huge.txt"), std::string("/dev/zero")}) {
        const ProcessOutcome run = selfdoc({"build", input, "-o", path("OUT.EXE")});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, input + ": error: larger than " + limit +
                               " bytes: no document or program that fits in the 64 KB segment is that large\n");
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"huge.txt"});
}

struct RefusedDocument {
    const char* name;
    std::string document;
    std::optional<std::string> location;  // what follows the file name; nothing: a place that moves with the viewer's size
    std::string message_part;
    int lines;  // of the report: the diagnostic, then the quoted line and its caret, then its notes
};

void PrintTo(const RefusedDocument& c, std::ostream* out) { *out << c.name; }

// count lines of length letters each.
std::string many_lines(int count, std::size_t length) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(length, 'x') + "\n";
    return text;
}

class RefusedDocuments : public BuildCommand, public testing::WithParamInterface<RefusedDocument> {};

TEST_P(RefusedDocuments, ReportTheFaultAndLeaveTheOutputAlone) {
    const RefusedDocument& c = GetParam();
    write_file(path("doc.txt"), c.document);
    const ProcessOutcome fresh = selfdoc({"build", path("doc.txt"), "-o", path("NEW.EXE")});
    EXPECT_EQ(fresh.status, 1);
    if (c.location)
        EXPECT_EQ(fresh.err.rfind(path("doc.txt") + *c.location + " error: " + c.message_part, 0), 0u) << fresh.err;
    else
        EXPECT_NE(fresh.err.find(": error: " + c.message_part), std::string::npos) << fresh.err;
    EXPECT_EQ(std::count(fresh.err.begin(), fresh.err.end(), '\n'), c.lines) << fresh.err;
    EXPECT_EQ(listing(), std::vector<std::string>{"doc.txt"});

    write_file(path("OLD.EXE"), "the program before");
    EXPECT_EQ(selfdoc({"build", path("doc.txt"), "-o", path("OLD.EXE")}).status, 1);
    EXPECT_EQ(read_file(path("OLD.EXE")), "the program before");
    EXPECT_EQ(listing(), (std::vector<std::string>{"OLD.EXE", "doc.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    BuildCommand, RefusedDocuments,
    testing::Values(RefusedDocument{"tab", "one\r\ntwo\tthree\r\n", ":2:4:", "tab (0x09) is not allowed", 3},
                    RefusedDocument{"lone_cr", "a\rb\n", ":1:2:", "CR (0x0D) is not followed by LF", 3},
                    RefusedDocument{"empty", "", ":", "the document is empty", 1},
                    // 65,536 bytes in lines of 64, placed at the first byte past the room, with a note on --split.
                    RefusedDocument{"too_large", many_lines(1024, 63), std::nullopt, "document too large by ", 4}));

TEST_F(BuildCommand, WarningsStopABuildOnlyAsErrors) {
    const std::string document = "Costs ~7 days\n";
    write_file(path("doc.txt"), document);
    const ProcessOutcome warned = selfdoc({"build", path("doc.txt"), "-o", path("OUT.EXE")});
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(warned.err.find("doc.txt:1:7: warning: '~7' before ' ' is no colour code"), std::string::npos)
        << warned.err;
    EXPECT_EQ(read_file(path("OUT.EXE")), expected_program(document));

    for (const char* option : {"-Werror", "-Werror=lost-tilde"}) {
        write_file(path("OUT.EXE"), "the program before");
        const ProcessOutcome refused = selfdoc({"build", option, path("doc.txt"), "-o", path("OUT.EXE")});
        EXPECT_EQ(refused.status, 1) << option;
        EXPECT_NE(refused.err.find("doc.txt:1:7: error: '~7'"), std::string::npos) << refused.err;
        EXPECT_EQ(read_file(path("OUT.EXE")), "the program before") << option;
    }
    const ProcessOutcome silenced = selfdoc({"build", "-Wno-lost-tilde", path("doc.txt"), "-o", path("OUT.EXE")});
    EXPECT_EQ(silenced.status, 0);
    EXPECT_EQ(silenced.err, "");
    EXPECT_EQ(listing(), (std::vector<std::string>{"OUT.EXE", "doc.txt"}));
}

TEST_F(BuildCommand, MissingInput) {
    const ProcessOutcome run = selfdoc({"build", path("absent.txt"), "-o", path("OUT.EXE")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, path("absent.txt") + ": error: cannot read: No such file or directory\n");
    EXPECT_TRUE(listing().empty());
}

TEST_F(BuildCommand, UnwritableOutputLeavesNothingBehind) {
    write_file(path("doc.txt"), "A\r\n");
    const ProcessOutcome run = selfdoc({"build", path("doc.txt"), "-o", path("no/such/folder/OUT.EXE")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(path("no/such/folder/OUT.EXE") + ": error: cannot write: ", 0), 0u) << run.err;
    EXPECT_EQ(listing(), std::vector<std::string>{"doc.txt"});
}

TEST_F(BuildCommand, OutputThatIsAFolderOrTheInputIsRefused) {
    write_file(path("doc.txt"), "A\r\n");
    fs::create_directory(folder.path() / "OUT.EXE");
    const ProcessOutcome into_folder = selfdoc({"build", path("doc.txt"), "-o", path("OUT.EXE")});
    EXPECT_EQ(into_folder.status, 1);
    EXPECT_EQ(into_folder.err, path("OUT.EXE") + ": error: cannot write: not a regular file\n");
    EXPECT_TRUE(fs::is_directory(folder.path() / "OUT.EXE"));

    const ProcessOutcome onto_input = selfdoc({"build", path("doc.txt"), "-o", path("doc.txt")});
    EXPECT_EQ(onto_input.status, 1);
    EXPECT_EQ(read_file(path("doc.txt")), "A\r\n");
    EXPECT_EQ(listing(), (std::vector<std::string>{"OUT.EXE", "doc.txt"}));
}

struct UsageCase {
    std::vector<std::string> arguments;
    int status;
    std::string out_part;  // empty: nothing on stdout
    std::string err_part;  // empty: nothing on stderr
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << testing::PrintToString(c.arguments); }

class Usage : public BuildCommand, public testing::WithParamInterface<UsageCase> {};

TEST_P(Usage, ExitStatusAndWhereTheTextGoes) {
    const UsageCase& c = GetParam();
    const ProcessOutcome run = selfdoc(c.arguments);
    EXPECT_EQ(run.status, c.status);
    if (c.out_part.empty()) EXPECT_EQ(run.out, "");
    else EXPECT_NE(run.out.find(c.out_part), std::string::npos) << run.out;
    if (c.err_part.empty()) EXPECT_EQ(run.err, "");
    else EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    EXPECT_TRUE(listing().empty());
}

INSTANTIATE_TEST_SUITE_P(
    BuildCommand, Usage,
    testing::Values(UsageCase{{}, 2, "", "Usage: selfdoc COMMAND"},
                    UsageCase{{"--help"}, 0, "Usage: selfdoc COMMAND", ""},
                    UsageCase{{"frobnicate"}, 2, "", "selfdoc: unknown command 'frobnicate'"},
                    UsageCase{{"build", "--help"}, 0, "-o OUT.EXE", ""},
                    UsageCase{{"build", "doc.txt", "-h"}, 0, "Usage: selfdoc build", ""},
                    UsageCase{{"build"}, 2, "", "no input file"},
                    UsageCase{{"build", "a.txt", "b.txt"}, 2, "", "more than one input file"},
                    UsageCase{{"build", "a.txt", "-o"}, 2, "", "-o needs a file name"},
                    UsageCase{{"build", "a.txt", "-o", "A.EXE", "-o", "B.EXE"}, 2, "", "-o given twice"},
                    UsageCase{{"build", "a.txt", "--fast"}, 2, "", "unknown option '--fast'"}));

}  // namespace
