// SPDX-License-Identifier: MIT
// selfdoc as "cmake --install" leaves it under DESTDIR: the tool, the sample
// programs and their documents, the manual page and the bash completion, the
// copyright file and the changelog. The page and the completion are checked
// against what the installed tool's own --help texts name, so a new
// subcommand or option is covered as it comes.
#include "services/ascii.h"
#include "tests/support/files.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

using test_support::ProcessOutcome;
using test_support::run_process;

using test_support::read_file;

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

bool option_character(char c) {
    return ascii::is_letter(c) || ascii::is_digit(c) || c == '-';
}

// Whether word stands in text on its own, not as a piece of a longer word.
bool names_word(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !option_character(text[at - 1]);
        const std::size_t end = at + word.size();
        if (starts && (end == text.size() || !option_character(text[end]))) return true;
    }
    return false;
}

// Every "-x" and "--long" a help text names, each once.
std::set<std::string> options_named_in(std::string_view help) {
    std::set<std::string> options;
    for (std::size_t at = help.find('-'); at != std::string_view::npos; at = help.find('-', at + 1)) {
        if (at > 0 && option_character(help[at - 1])) continue;
        std::size_t end = at + 1;
        if (end < help.size() && help[end] == '-') ++end;
        const std::size_t name = end;
        if (name >= help.size() || !std::isalpha(static_cast<unsigned char>(help[name]))) continue;
        while (end < help.size() && option_character(help[end])) ++end;
        options.emplace(help.substr(at, end - at));
        at = end - 1;
    }
    return options;
}

class Installed : public testing::Test {
protected:
    // One DESTDIR install of this build for the tests of one run.
    static void SetUpTestSuite() {
        stage = new test_support::TemporaryFolder;
        const ProcessOutcome install = run_process({CMAKE_PROGRAM, "--install", BUILD_TREE, "--prefix", "/usr"},
                                                   stage->path(), {"DESTDIR=" + stage->path().string()});
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }
    static void TearDownTestSuite() { delete stage; }

    static fs::path installed(std::string_view path) { return stage->path() / "usr" / path; }

    ProcessOutcome selfdoc(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), installed("bin/selfdoc").string());
        return run_process(arguments, work.path());
    }

    // The subcommands that "selfdoc --help" lists.
    std::vector<std::string> subcommands() const {
        const ProcessOutcome help = selfdoc({"--help"});
        std::vector<std::string> names;
        bool listing = false;
        for (const std::string_view line : lines_of(help.out)) {
            if (line == "Commands:") {
                listing = true;
            } else if (listing && line.empty()) {
                break;
            } else if (listing) {
                const std::string_view name = line.substr(line.find_first_not_of(' '));
                names.emplace_back(name.substr(0, name.find(' ')));
            }
        }
        return names;
    }

    std::string help_of(const std::string& subcommand) const {
        const ProcessOutcome help = selfdoc({subcommand, "--help"});
        EXPECT_EQ(help.status, 0) << subcommand;
        return help.out;
    }

    inline static test_support::TemporaryFolder* stage = nullptr;
    test_support::TemporaryFolder work;
};

TEST_F(Installed, PutsTheToolTheSamplesTheManualPageAndTheCompletionInTheirPlaces) {
    struct Copy {
        std::string_view installed;
        fs::path from;
    };
    const Copy copies[] = {
        {"share/selfdoc/ORVELLO.EXE", fs::path(BUILD_TREE) / "ORVELLO.EXE"},
        {"share/selfdoc/KESTANE.EXE", fs::path(BUILD_TREE) / "KESTANE.EXE"},
        {"share/selfdoc/orvello.txt", fs::path(SOURCE_TREE) / "documents/orvello.txt"},
        {"share/selfdoc/kestane.txt", fs::path(SOURCE_TREE) / "documents/kestane.txt"},
        {"share/man/man1/selfdoc.1.gz", fs::path(BUILD_TREE) / "packaging/selfdoc.1.gz"},
        {"share/doc/selfdoc/copyright", fs::path(BUILD_TREE) / "packaging/copyright"},
        {"share/doc/selfdoc/changelog.gz", fs::path(BUILD_TREE) / "packaging/changelog.gz"},
        {"share/bash-completion/completions/selfdoc", fs::path(BUILD_TREE) / "packaging/selfdoc.bash"},
    };
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.installed);
        ASSERT_TRUE(fs::is_regular_file(installed(copy.installed)));
        EXPECT_EQ(read_file(installed(copy.installed)), read_file(copy.from));
    }
    struct stat status {};
    ASSERT_EQ(::stat(installed("bin/selfdoc").c_str(), &status), 0);
    EXPECT_TRUE(status.st_mode & S_IXOTH);
}

TEST_F(Installed, TellsItsVersion) {
    for (const char* option : {"--version", "-V"}) {
        const ProcessOutcome run = selfdoc({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out, "selfdoc " SELFDOC_VERSION "\n") << option;
        EXPECT_EQ(run.err, "") << option;
    }
}

TEST_F(Installed, TheManualPageRendersAndNamesEverySubcommandAndOptionThatHelpNames) {
    const fs::path page = installed("share/man/man1/selfdoc.1.gz");
    const ProcessOutcome checked = run_process({"man", "--warnings", "-l", page.string()}, work.path());
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, "") << "roff warnings";
    // Wide enough that no paragraph is broken into lines.
    const ProcessOutcome rendered = run_process({"man", "-l", page.string()}, work.path(), {"MANWIDTH=2000"});
    ASSERT_EQ(rendered.status, 0) << rendered.err;
    const std::string& text = rendered.out;

    const std::vector<std::string> names = subcommands();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        EXPECT_TRUE(names_word(text, "selfdoc " + name)) << name;
        for (const std::string& option : options_named_in(help_of(name))) {
            EXPECT_TRUE(names_word(text, option)) << "selfdoc " << name << " " << option;
        }
    }
    for (const char* fact : {"--version", "any PC from the 8088 on", "Ctrl-]", "PgUp, PgDn", "F1 to F10", "lpt1.out",
                             "shows \xE2\x80\x9C" "7 days\xE2\x80\x9D", "EXIT STATUS", "EXAMPLES"}) {
        EXPECT_NE(text.find(fact), std::string::npos) << fact;
    }
}

// What the completion offers with the words typed so far, the last one being completed.
class Completion : public Installed {
protected:
    void SetUp() override {
        std::ofstream(work.path() / "doc.txt") << "A\n";
        std::ofstream(work.path() / "PROG.EXE") << "MZ";
        fs::create_directory(work.path() / "pages");
    }

    std::set<std::string> offered(const std::vector<std::string>& words) const {
        std::vector<std::string> command = {
            "bash", "-c",
            "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _selfdoc; "
            "printf '%s\\n' \"${COMPREPLY[@]}\"",
            "bash", installed("share/bash-completion/completions/selfdoc").string()};
        command.insert(command.end(), words.begin(), words.end());
        const ProcessOutcome run = run_process(command, work.path());
        EXPECT_EQ(run.status, 0) << run.err;
        std::set<std::string> words_offered;
        for (const std::string_view line : lines_of(run.out)) {
            if (!line.empty()) words_offered.emplace(line);
        }
        return words_offered;
    }
};

TEST_F(Completion, OffersTheSubcommandsAndEachOnesOptions) {
    const std::set<std::string> first = offered({"selfdoc", ""});
    for (const char* option : {"--help", "--version"}) EXPECT_TRUE(first.contains(option)) << option;
    for (const std::string& name : subcommands()) {
        EXPECT_TRUE(first.contains(name)) << name;
        const std::set<std::string> options = offered({"selfdoc", name, "-"});
        for (const std::string& option : options_named_in(help_of(name))) {
            // -Werror is -W with its value: the completion offers -W.
            const std::string word = option.starts_with("--") ? option : option.substr(0, 2);
            EXPECT_TRUE(options.contains(word)) << "selfdoc " << name << " " << option;
        }
    }
    EXPECT_EQ(offered({"selfdoc", "vi"}), (std::set<std::string>{"view"}));
    EXPECT_EQ(offered({"selfdoc", "view", "--fo"}), (std::set<std::string>{"--folder"}));
}

TEST_F(Completion, OffersFilesForFilesAndFoldersForFolders) {
    const std::set<std::string> everything = {"PROG.EXE", "doc.txt", "pages"};
    const std::set<std::string> folders = {"pages"};
    struct Case {
        std::vector<std::string> words;
        std::set<std::string> offered;
    };
    const Case cases[] = {
        {{"selfdoc", "build", ""}, everything},
        {{"selfdoc", "build", "d"}, {"doc.txt"}},
        {{"selfdoc", "build", "doc.txt", "-o", ""}, everything},
        {{"selfdoc", "view", "P"}, {"PROG.EXE"}},
        {{"selfdoc", "view", "--folder", ""}, folders},
        {{"selfdoc", "view", "--folder", "=", ""}, folders},
        {{"selfdoc", "view", "--folder", "="}, folders},
        {{"selfdoc", "nonesuch", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(offered(c.words), c.offered);
    }
}

// An option that takes one of a list gets the list, as its subcommand takes
// it; the warnings by name, after -W in the same word too. Nothing is offered
// for a value of any other kind.
TEST_F(Completion, OffersTheValuesOfAnOptionThatTakesOneOfAList) {
    struct Case {
        std::vector<std::string> words;
        std::set<std::string> offered;
    };
    const Case cases[] = {
        {{"selfdoc", "check", "--theme", ""}, {"blue", "dark", "light"}},
        {{"selfdoc", "view", "--theme", "=", "d"}, {"dark"}},
        {{"selfdoc", "build", "--encoding", ""}, {"cp437", "utf-8", "auto"}},
        {{"selfdoc", "text", "--encoding", ""}, {"cp437", "utf-8"}},
        {{"selfdoc", "shot", "x.txt", "--color", "a"}, {"auto", "always"}},
        {{"selfdoc", "shot", "--format", ""}, {"png", "txt", "html"}},
        {{"selfdoc", "check", "-Wno-lo"}, {"-Wno-lost-tilde", "-Wno-long-line"}},
        {{"selfdoc", "check", "-Werror=bl"}, {"-Werror=blink"}},
        {{"selfdoc", "build", "-W", "lost"}, {"lost-tilde"}},
        {{"selfdoc", "check", "--warning", "=", "error=du"}, {"error=duplicate-anchor"}},
        {{"selfdoc", "check", "--width", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(offered(c.words), c.offered);
    }
}

}  // namespace
