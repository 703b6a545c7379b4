// SPDX-License-Identifier: MIT
// selfdoc check run as a program: the diagnostics on stderr, the summary on
// stdout, the exit status, and nothing written.
#include "tests/support/files.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test_support::ProcessOutcome;

using test_support::bytes_of;

struct CheckCase {
    const char* name;
    std::string document;
    std::vector<std::string> options;
    int status;
    std::string out;       // the summary
    std::string err_part;  // empty: nothing on stderr
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class Checks : public testing::TestWithParam<CheckCase> {};

TEST_P(Checks, SayWhatTheyFindAndWriteNothing) {
    const CheckCase& c = GetParam();
    test_support::TemporaryFolder folder;
    folder.put("doc.txt", bytes_of(c.document));
    std::vector<std::string> arguments = {"check", "--color=never"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back((folder.path() / "doc.txt").string());
    const ProcessOutcome run = test_support::run_selfdoc(arguments, folder.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    if (c.err_part.empty()) EXPECT_EQ(run.err.find(": warning:"), std::string::npos) << run.err;
    else EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    EXPECT_EQ(folder.files().size(), 1u) << "check writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    CheckCommand, Checks,
    testing::Values(
        CheckCase{"clean", "~17Title~17\n", {}, 0, "0 warnings, 0 errors\n", "note: the text and its line table take"},
        CheckCase{"warnings_pass", "~7 days\n", {}, 0, "1 warning, 0 errors\n", "doc.txt:1:1: warning: '~7'"},
        CheckCase{"werror_fails", "~7 days\n", {"-Werror"}, 1, "0 warnings, 1 error\n", "[-Werror=lost-tilde]"},
        CheckCase{"werror_of_another_kind", "~7 days\n", {"-Werror=blink"}, 0, "1 warning, 0 errors\n",
                  "[-Wlost-tilde]"},
        CheckCase{"silenced", "~7 days\n", {"-Wno-lost-tilde"}, 0, "0 warnings, 0 errors\n", ""},
        CheckCase{"errors_fail", "a\tb\n\xE2\x80\x94\n", {"--encoding", "utf-8"}, 1, "0 warnings, 2 errors\n",
                  "doc.txt:2:1: error: U+2014 EM DASH has no code page 437 glyph"},
        CheckCase{"transliterated", "\xE2\x80\x94\n", {"--transliterate"}, 0, "1 warning, 0 errors\n",
                  "[-Wtransliterated]"},
        CheckCase{"read_as_cp437", "\xE2\x80\x94\n", {"--encoding=cp437"}, 0, "0 warnings, 0 errors\n", ""},
        CheckCase{"mixed_encodings", "caf\xC3\xA9 and \xE9\n", {}, 0, "1 warning, 0 errors\n",
                  "doc.txt:1:4: warning: '\xC3\xA9' is UTF-8 (C3 A9)"},
        // One error that names the file's encoding, not one for each zero byte.
        CheckCase{"utf16", std::string("\xFF\xFEO\0k\0\n\0", 8), {}, 1, "0 warnings, 1 error\n",
                  "doc.txt: error: the file is UTF-16, little-endian, which selfdoc does not read: convert it to "
                  "UTF-8 first (iconv -f UTF-16LE -t UTF-8 FILE > NEW)\n"}));

TEST(CheckCommand, ColourWhenAskedForAndNeverOtherwiseOffATerminal) {
    test_support::TemporaryFolder folder;
    folder.put("doc.txt", bytes_of("~7 days\n"));
    const std::string document = (folder.path() / "doc.txt").string();
    const ProcessOutcome always = test_support::run_selfdoc({"check", "--color=always", document}, folder.path());
    EXPECT_NE(always.err.find("\33[01;35m\33[Kwarning:\33[m\33[K"), std::string::npos) << always.err;
    for (const char* when : {"--color=auto", "--color=never"}) {
        const ProcessOutcome plain = test_support::run_selfdoc({"check", when, document}, folder.path());
        EXPECT_EQ(plain.err.find('\33'), std::string::npos) << when;
        EXPECT_NE(plain.err.find("warning:"), std::string::npos) << when;
    }
}

TEST(CheckCommand, WrongUsageIsStatus2) {
    test_support::TemporaryFolder folder;
    folder.put("doc.txt", bytes_of("x\n"));
    const std::string document = (folder.path() / "doc.txt").string();
    const struct {
        std::vector<std::string> arguments;
        std::string err_part;
    } cases[] = {
        {{"check"}, "no input file"},
        {{"check", "--encoding=latin1", document}, "--encoding takes cp437, utf-8 or auto, not 'latin1'"},
        {{"check", "--color=sometimes", document}, "--color takes auto, always or never, not 'sometimes'"},
        {{"check", "-Wno-such", document}, "unknown warning 'such' in -Wno-such"},
        {{"check", "-Wall", document}, "unknown warning option -Wall"},
    };
    for (const auto& c : cases) {
        const ProcessOutcome run = test_support::run_selfdoc(c.arguments, folder.path());
        EXPECT_EQ(run.status, 2) << testing::PrintToString(c.arguments);
        EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// "-" is standard input, named so in the messages, and read no further than
// a document may be.
TEST(CheckCommand, ReadsADocumentFromStandardInput) {
    test_support::TemporaryFolder folder;
    folder.put("doc.txt", bytes_of("fine\n~7 days\n"));
    const auto piped = [&](const std::string& input) {
        return test_support::run_process({"sh", "-c", "exec \"$0\" check --color=never - < " + input, SELFDOC_PROGRAM},
                                         folder.path());
    };
    const ProcessOutcome run = piped("doc.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 warning, 0 errors\n");
    EXPECT_NE(run.err.find("<stdin>:2:1: warning: '~7'"), std::string::npos) << run.err;
    const ProcessOutcome endless = piped("/dev/zero");
    EXPECT_EQ(endless.status, 1);
    EXPECT_NE(endless.err.find("<stdin>: error: larger than 262144 bytes"), std::string::npos) << endless.err;
}

// A flood of one kind of warning shows twenty of them and a count, hiding no
// other kind, and each quote keeps to 100 columns off a terminal.
TEST(CheckCommand, AFloodOfWarningsIsCappedByKindAndItsLinesCut) {
    test_support::TemporaryFolder folder;
    std::string flood = "x";
    for (int i = 0; i < 10000; ++i) flood += "~#1";
    folder.put("doc.txt", bytes_of(flood + "\nCosts ~7 days\n"));
    const ProcessOutcome run =
        test_support::run_selfdoc({"check", "--color=never", (folder.path() / "doc.txt").string()}, folder.path());
    EXPECT_EQ(run.out, "20000 warnings, 0 errors\n");
    EXPECT_NE(run.err.find("note: 9980 more [-Wanchor-place] warnings\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("note: 9979 more [-Wduplicate-anchor] warnings\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("doc.txt:2:7: warning: '~7'"), std::string::npos) << run.err;
    std::size_t longest = 0;
    for (std::size_t start = 0, end; start < run.err.size(); start = end + 1) {
        end = run.err.find('\n', start);
        const std::string line = run.err.substr(start, end - start);
        const auto columns = std::ranges::count_if(line, [](unsigned char byte) { return (byte & 0xC0) != 0x80; });
        if (line.starts_with("    1 | ")) longest = std::max(longest, static_cast<std::size_t>(columns));
    }
    EXPECT_EQ(longest, 100u);
}

TEST(CheckCommand, AnUnreadableFileIsAnError) {
    test_support::TemporaryFolder folder;
    const ProcessOutcome run =
        test_support::run_selfdoc({"check", (folder.path() / "absent.txt").string()}, folder.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("absent.txt: error: cannot read: No such file or directory"), std::string::npos) << run.err;
}

}  // namespace
