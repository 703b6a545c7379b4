// SPDX-License-Identifier: MIT
// selfdoc view run as a user runs it: in a terminal (a pseudo-terminal here),
// on documents and programs in a fresh folder for each test.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/stored_document.h"
#include "tests/cli/view/pseudo_terminal.h"
#include "tests/support/files.h"
#include "tests/support/hostile_programs.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/small_disk.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <initializer_list>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// What xterm-256color's terminfo sends to enter and to leave the screen of a
// full-screen program: leaving it means the terminal was given back.
constexpr std::string_view enter_screen = "\x1b[?1049h";
constexpr std::string_view leave_screen = "\x1b[?1049l";

constexpr TerminalSize full_size{25, 80};
constexpr TerminalSize too_small{20, 60};
constexpr std::string_view too_small_message = "This terminal is 60x20.";

// Words without spaces or doubled letters, so the terminal receives them whole.
constexpr std::string_view first_page_word = "Harbourlights";
constexpr std::string_view later_word = "Zebraquiltsvex";

using test_support::write_file;

std::string long_document() {
    std::string text = std::string(first_page_word) + "\r\n";
    for (int line = 1; line < 60; ++line) text += line == 40 ? std::string(later_word) + "\r\n" : ".\r\n";
    return text;
}

bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

class ViewCommand : public testing::Test {
protected:
    void SetUp() override { write_file(folder / "doc.txt", long_document()); }

    PseudoTerminal view(std::vector<std::string> arguments, TerminalSize size = full_size,
                        std::string_view locale = "C.UTF-8", std::string_view term = "xterm-256color") {
        arguments.insert(arguments.begin(), {SELFDOC_PROGRAM, "view"});
        return PseudoTerminal(arguments, size, {"TERM=" + std::string(term), "LC_ALL=" + std::string(locale)}, folder);
    }

    // A program of these instructions in place of the viewer, with a one-line document.
    void put_program(const std::string& name, std::span<const uint8_t> code) const {
        const std::vector<uint8_t> program = test_support::program_of(code);
        write_file(folder / name, std::string(program.begin(), program.end()));
    }

    test_support::TemporaryFolder temporary;
    const fs::path& folder = temporary.path();
};

// Leaving the screen after what it showed, not before.
testing::AssertionResult left_screen_after(const PseudoTerminal& terminal, std::string_view shown) {
    const std::size_t shown_at = terminal.output().find(shown);
    if (shown_at == std::string::npos) return testing::AssertionFailure() << "never showed " << shown;
    if (terminal.output().find(leave_screen, shown_at) == std::string::npos) {
        return testing::AssertionFailure() << "the terminal was not given back after " << shown;
    }
    return testing::AssertionSuccess();
}

// What view says when it ends, from where it gave the terminal back.
std::string said_at_the_end(const PseudoTerminal& terminal) {
    const std::size_t left_at = terminal.output().rfind(leave_screen);
    return left_at == std::string::npos ? "" : terminal.output().substr(left_at);
}

struct GlyphCase {
    std::string_view locale;
    std::string_view shown;  // byte 0x82 of the document, as the terminal gets it
};

TEST_F(ViewCommand, ShowsTheDocumentInTheTerminalsCharacterSetAndGivesTheTerminalBackOnEsc) {
    constexpr GlyphCase cases[] = {
        {"C.UTF-8", "Caf\xC3\xA9" "bistro"},
        {"C", "Cafebistro"},
    };
    write_file(folder / "cafe.txt", "Caf\x82" "bistro\r\n");
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.locale);
        PseudoTerminal terminal = view({"cafe.txt"}, full_size, c.locale);
        ASSERT_TRUE(terminal.read_until(c.shown)) << terminal.output();
        terminal.type("\x1b");
        EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
        EXPECT_TRUE(left_screen_after(terminal, c.shown));
        if (c.locale == "C") {
            EXPECT_TRUE(std::ranges::none_of(terminal.output(), [](unsigned char byte) { return byte >= 0x80; }))
                << "a terminal without UTF-8 gets ASCII only";
        }
    }
}

TEST_F(ViewCommand, TerminalKeysReachTheProgram) {
    PseudoTerminal terminal = view({"doc.txt"});
    ASSERT_TRUE(terminal.read_until(first_page_word)) << terminal.output();
    EXPECT_EQ(terminal.output().find(later_word), std::string::npos);
    terminal.type("\x1b[6~");  // PgDn
    EXPECT_TRUE(terminal.read_until(later_word)) << terminal.output();
    terminal.type("\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
}

// In raw mode Ctrl+C is the key C with Ctrl, which the program may take.
TEST_F(ViewCommand, CtrlCIsAKeyForTheProgram) {
    PseudoTerminal terminal = view({"doc.txt"});
    ASSERT_TRUE(terminal.read_until(first_page_word)) << terminal.output();
    terminal.type("\x03");
    terminal.type("\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
}

// T saves into the folder view was started in, or the one --folder names; the
// printers go to capture files there, and a name that climbs out writes nothing.
TEST_F(ViewCommand, SavesAndPrintsIntoItsFolderOnly) {
    const std::string document = long_document();
    const std::vector<uint8_t> stored = image::prepare_text(std::vector<uint8_t>(document.begin(), document.end()));
    const fs::path chosen = folder / "chosen";
    fs::create_directory(chosen);
    struct Case {
        std::vector<std::string> arguments;
        fs::path files;
    };
    for (const Case& c : {Case{{"doc.txt"}, folder}, Case{{"doc.txt", "--folder", "chosen"}, chosen}}) {
        SCOPED_TRACE(c.files.string());
        PseudoTerminal terminal = view(c.arguments);
        ASSERT_TRUE(terminal.read_until(first_page_word)) << terminal.output();
        for (const char* name : {"out.txt", "LPT1", "..\\climbed.txt"}) {
            const std::size_t before_prompt = terminal.output().size();
            terminal.type("t");
            ASSERT_TRUE(terminal.read_until("ENTER:", before_prompt)) << terminal.output();
            terminal.type("\x1bOH");  // Home empties the name kept from the last T
            const std::size_t before_page = terminal.output().size();
            terminal.type(std::string(name) + "\r");
            ASSERT_TRUE(terminal.read_until(first_page_word, before_page)) << "the page came back after " << name;
        }
        terminal.type("\x1b");
        EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
        for (const char* file : {"OUT.TXT", "lpt1.out"}) EXPECT_EQ(host::read_whole_file(c.files / file), stored) << file;
        EXPECT_FALSE(fs::exists(folder / "CLIMBED.TXT"));
        EXPECT_FALSE(fs::exists(folder.parent_path() / "CLIMBED.TXT"));
    }
}

TEST_F(ViewCommand, ASignalThatEndsTheViewGivesTheTerminalBackFirst) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        PseudoTerminal terminal = view({"doc.txt"});
        ASSERT_TRUE(terminal.read_until(first_page_word)) << terminal.output();
        terminal.send_signal(signal_number);
        const int status = terminal.wait_for_end();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number);
        EXPECT_TRUE(left_screen_after(terminal, first_page_word));
    }
}

// Ctrl-Z and fg, as a shell sends them: the terminal is given back, and on
// coming back the screen is drawn again with the keypad's mode set before any
// key is read, so that the first arrow key arrives as the keypad sends it.
TEST_F(ViewCommand, AfterCtrlZAndFgTheFirstKeyWorks) {
    constexpr std::string_view keypad_mode = "\x1b[?1h\x1b=";  // xterm-256color's smkx
    PseudoTerminal terminal = view({"doc.txt"});
    ASSERT_TRUE(terminal.read_until(first_page_word)) << terminal.output();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::size_t before = terminal.output().size();
        terminal.send_signal(SIGTSTP);
        ASSERT_TRUE(terminal.read_until(leave_screen, before)) << "the terminal was not given back";
        const std::size_t left = terminal.output().find(leave_screen, before);
        terminal.send_signal(SIGCONT);
        ASSERT_TRUE(terminal.read_until(enter_screen, left)) << terminal.output().substr(before);
        EXPECT_TRUE(terminal.read_until(keypad_mode, terminal.output().find(enter_screen, left)))
            << terminal.output().substr(before);
        EXPECT_TRUE(terminal.read_until(first_page_word, left)) << "the screen is drawn again";
    }
    terminal.type("\x1b[6~");  // PgDn, the first key after
    EXPECT_TRUE(terminal.read_until(later_word)) << terminal.output();
    terminal.type("\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
}

TEST_F(ViewCommand, ATooSmallTerminalGetsAMessageUntilItIsLargeEnough) {
    PseudoTerminal terminal = view({"doc.txt"}, too_small);
    ASSERT_TRUE(terminal.read_until(too_small_message)) << terminal.output();
    EXPECT_TRUE(terminal.read_until("selfdoc view needs 80x25 or more.")) << terminal.output();
    EXPECT_EQ(terminal.output().find(first_page_word), std::string::npos);
    terminal.resize(full_size);
    EXPECT_TRUE(terminal.read_until(first_page_word)) << terminal.output();
    const std::size_t shown_page = terminal.output().size();
    terminal.resize(too_small);
    EXPECT_TRUE(terminal.read_until(too_small_message, shown_page)) << terminal.output();
    terminal.type("\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 1));
}

// Leaving that way is no end of the program's: it says so, with the size the
// screen needs, and fails.
TEST_F(ViewCommand, EscInATooSmallTerminalLeavesSayingWhy) {
    PseudoTerminal terminal = view({"doc.txt"}, too_small);
    ASSERT_TRUE(terminal.read_until(too_small_message)) << terminal.output();
    terminal.type("\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 1));
    EXPECT_TRUE(left_screen_after(terminal, too_small_message));
    EXPECT_NE(said_at_the_end(terminal).find(
                  "selfdoc view: left a terminal of 60x20, too small for the screen, which needs 80x25\r\n"),
              std::string::npos)
        << terminal.output();
}

// A program that shows "Zq", waits for a key and then halts: a fault once the key comes.
TEST_F(ViewCommand, AFaultIsReportedAfterTheTerminalIsGivenBack) {
    constexpr uint8_t wait_for_key_then_halt[] = {
        0xB8, 'Z', 0x0E, 0xCD, 0x10,  // teletype Z
        0xB8, 'q', 0x0E, 0xCD, 0x10,  // teletype q
        0xB4, 0x00, 0xCD, 0x16,       // read a key
        0xF4,                         // hlt
    };
    put_program("HALT.EXE", wait_for_key_then_halt);

    PseudoTerminal terminal = view({"HALT.EXE"});
    ASSERT_TRUE(terminal.read_until("Zq")) << terminal.output();
    terminal.type("x");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 1));
    const std::size_t left_at = terminal.output().find(leave_screen);
    const std::size_t reported_at = terminal.output().find("HALT.EXE: error: the program failed: ");
    ASSERT_NE(reported_at, std::string::npos) << terminal.output();
    EXPECT_LT(left_at, reported_at);
}

using test_support::after_a_key;

TEST_F(ViewCommand, CtrlRightBracketLeavesAProgramThatNeverEnds) {
    put_program("KEYS.EXE", after_a_key({0xEB, 0xFA}));  // back to the key read, for ever
    struct Case {
        TerminalSize size;
        std::string_view shown;
        std::string_view keys;  // typed before Ctrl-], and not leaving
    };
    constexpr Case cases[] = {
        {full_size, "Rk", "q\x1b\x03"},  // a key, Esc and Ctrl-C all go to the program
        {too_small, "Ctrl-] leaves at any time.", "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        PseudoTerminal terminal = view({"KEYS.EXE"}, c.size);
        ASSERT_TRUE(terminal.read_until(c.shown)) << terminal.output();
        terminal.type(c.keys);
        terminal.type("\x1d");
        EXPECT_TRUE(exited_with(terminal.wait_for_end(), 1));
        const std::size_t left_at = terminal.output().rfind(leave_screen);
        const std::size_t told_at = terminal.output().find("selfdoc view: left with Ctrl-] before the program ended");
        ASSERT_NE(told_at, std::string::npos) << terminal.output();
        EXPECT_LT(left_at, told_at);
    }
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

struct AfterASaveCase {
    const char* name;
    test_support::hostile::Then then;
    std::string_view typed;  // once the file is saved
    std::string_view told;   // a line of what view says at the end
};

// The terminal is read while the program runs: Ctrl-] leaves a program that
// never waits for a key again. The emulator's CPU aborting on the program
// ends only the process that ran it: view gives the terminal back and says
// so. Either way the file the program saved before is named.
TEST_F(ViewCommand, AProgramLeftWhileItRunsOrThatBreaksTheEmulatorHasItsSaveNamed) {
    using test_support::hostile::Then;
    const AfterASaveCase cases[] = {
        {"runs on, left with Ctrl-]", Then::runs_on, "\x1d", "selfdoc view: left with Ctrl-] before the program ended"},
        {"breaks the emulator", Then::breaks_the_emulator, "", "P.EXE: error: the emulator failed ("},
    };
    for (const AfterASaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder / "A.TXT");
        put_program("P.EXE", test_support::hostile::saves_after_a_key(c.then));
        PseudoTerminal terminal = view({"P.EXE"});
        ASSERT_TRUE(terminal.read_until("Rk")) << terminal.output();
        terminal.type("x");
        const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(folder / "A.TXT") && std::chrono::steady_clock::now() < given_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(fs::exists(folder / "A.TXT")) << "the program saved nothing";
        terminal.type(c.typed);
        EXPECT_TRUE(exited_with(terminal.wait_for_end(), 1));
        const std::string said = said_at_the_end(terminal);
        EXPECT_NE(said.find(c.told), std::string::npos) << said;
        EXPECT_NE(said.find("selfdoc view: saved 'A.TXT' (65535 bytes)\r\n"), std::string::npos) << said;
        EXPECT_EQ(names_in(folder), (std::vector<std::string>{"A.TXT", "P.EXE", "doc.txt"}));
    }
}

// Keys typed while the program is busy wait for it, in the order typed.
TEST_F(ViewCommand, KeysTypedWhileTheProgramRunsComeInTheirOrder) {
    put_program("KEYS.EXE", test_support::hostile::saves_three_keys());
    PseudoTerminal terminal = view({"KEYS.EXE"});
    ASSERT_TRUE(terminal.read_until("Rk")) << terminal.output();
    terminal.type("x");
    terminal.type("abc");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0)) << terminal.output();
    EXPECT_EQ(test_support::read_file(folder / "KEYS.TXT"), "abc");
}

// A program that writes in a loop writes no more than one run may, and the
// file it never closed is not saved; the report names the bound.
TEST_F(ViewCommand, AProgramThatWritesInALoopStopsAtTheBound) {
    put_program("FILL.EXE", test_support::hostile::fills_a_file());
    PseudoTerminal terminal = view({"FILL.EXE"});
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
    const std::string said = said_at_the_end(terminal);
    for (const char* line : {"did not save 'A.TXT': the program never closed it",
                             "the program wrote 16 MB, all that one run may write: its writes past that failed "
                             "as on a full disk"}) {
        EXPECT_NE(said.find("selfdoc view: " + std::string(line) + "\r\n"), std::string::npos) << line << "\n" << said;
    }
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"FILL.EXE", "doc.txt"}));
}

// Shows "Bye" after a key and ends: its last screen is the one the terminal keeps.
TEST_F(ViewCommand, TheProgramsLastScreenIsShownBeforeLeavingOnEveryTerminal) {
    put_program("BYE.EXE", after_a_key({
                               0xB8, 'B', 0x0E, 0xCD, 0x10,  // teletype B
                               0xB8, 'y', 0x0E, 0xCD, 0x10,  // teletype y
                               0xB8, 'e', 0x0E, 0xCD, 0x10,  // teletype e
                               0xC3,  // back to the entry stub, which ends the program
                           }));
    // vt100 has no screen of its own for full-screen programs: what was drawn last stays.
    for (const std::string_view term : {"xterm-256color", "vt100"}) {
        SCOPED_TRACE(term);
        PseudoTerminal terminal = view({"BYE.EXE"}, full_size, "C.UTF-8", term);
        ASSERT_TRUE(terminal.read_until("Rk")) << terminal.output();
        const std::size_t before_key = terminal.output().size();
        terminal.type("x");
        EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
        EXPECT_NE(terminal.output().find("Bye", before_key), std::string::npos) << terminal.output();
    }
}

TEST_F(ViewCommand, RefusesATerminalThatCannotPlaceTheCursor) {
    PseudoTerminal terminal = view({"doc.txt"}, full_size, "C.UTF-8", "dumb");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 1));
    EXPECT_NE(terminal.output().find("selfdoc view: this type of terminal cannot place the cursor (see TERM)"),
              std::string::npos)
        << terminal.output();
    EXPECT_EQ(terminal.output().find(first_page_word), std::string::npos);
}

struct RefusalCase {
    std::vector<std::string> arguments;
    int status;
    std::string_view message;
};

TEST_F(ViewCommand, RefusesWhatItCannotShowWithoutTouchingTheTerminal) {
    write_file(folder / "tab.txt", "fine\r\nab\tc\r\n");
    write_file(folder / "JUNK.EXE", "not a program");
    const RefusalCase cases[] = {
        {{}, 2, "no file to view"},
        {{"--bogus", "doc.txt"}, 2, "unknown option '--bogus'"},
        {{"doc.txt", "doc.txt"}, 2, "more than one file"},
        {{"doc.txt", "--folder"}, 2, "--folder needs a folder"},
        {{"doc.txt", "--folder", "nowhere"}, 1, "nowhere: error: not a folder"},
        {{"missing.txt"}, 1, "missing.txt: error: cannot read: "},
        {{"/dev/zero"}, 1, "/dev/zero: error: larger than 262144 bytes"},
        {{"tab.txt", "--color=never"}, 1, "tab.txt:2:3: error: "},
        {{"JUNK.EXE"}, 1, "JUNK.EXE: error: "},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        PseudoTerminal terminal = view(c.arguments);
        EXPECT_TRUE(exited_with(terminal.wait_for_end(), c.status));
        EXPECT_NE(terminal.output().find(c.message), std::string::npos) << terminal.output();
        EXPECT_EQ(terminal.output().find(enter_screen), std::string::npos);
    }
}

using test_support::read_file;

// A document of some 40 KB, more than the disk of the cases that fill it takes.
std::string large_document() {
    std::string text;
    for (int line = 0; text.size() < 40'000; ++line) text += "Line " + std::to_string(line) + " of a long text.\r\n";
    return text;
}

std::string stored(const std::string& document) {
    const std::vector<uint8_t> text = image::prepare_text(std::vector<uint8_t>(document.begin(), document.end()));
    return {text.begin(), text.end()};
}

struct FolderCase {
    const char* name;
    std::vector<std::string> options;
    std::string typed;          // the name given to T
    bool disk_full;             // every write past 16 blocks fails, as on a full disk
    std::string file;           // the file to look at afterwards
    std::string file_after;     // "document": the document the program carries
    std::vector<std::string> said;  // lines view says at its end
};

// The user's folder as view keeps it: a file that was there stays unless
// --replace, a read-only file stays always, a name the folder refuses writes
// nothing, a write that stops short leaves the old file or none, and each is
// told with its name and reason when the view ends.
TEST_F(ViewCommand, KeepsTheUsersFolderAndSaysWhatCameOfEachFile) {
    const std::string replaced = "left 'LICENSE' as it was: it was in the folder before the program ran";
    const FolderCase cases[] = {
        {"an existing file", {}, "license", false, "LICENSE", "mine\n",
         {replaced, "view --replace lets the program replace a file that was in the folder"}},
        {"an existing file with --replace", {"--replace"}, "license", false, "LICENSE", "document",
         {"saved 'LICENSE' (SIZE bytes, in place of the file that was there)"}},
        {"a read-only file with --replace", {"--replace"}, "ro.txt", false, "RO.TXT", "ro\n",
         {"left 'RO.TXT' as it was: it is read-only"}},
        {"a new file", {}, "new.txt", false, "NEW.TXT", "document", {"saved 'NEW.TXT' (SIZE bytes)"}},
        {"a symbolic link", {"--replace"}, "link.txt", false, "../outside/SECRET.TXT", "secret\n",
         {"refused 'LINK.TXT': it is a symbolic link"}},
        {"a named pipe", {}, "pipe", false, "", "", {"refused 'PIPE': it is no plain file but a named pipe or a device"}},
        {"a name that climbs out", {}, "..\\X1.TXT", false, "../X1.TXT", "",
         {"refused '..\\X1.TXT': the name climbs out of the folder"}},
        {"a missing folder", {}, "notes\\a.txt", false, "", "", {"refused 'notes\\a.txt': there is no folder 'NOTES'"}},
        {"a new file on a full disk", {}, "saved.txt", true, "SAVED.TXT", "",
         {"did not save 'SAVED.TXT': a write stopped short: File too large"}},
        {"a file replaced on a full disk", {"--replace"}, "license", true, "LICENSE", "mine\n",
         {"left 'LICENSE' as it was: a write stopped short: File too large"}},
        {"a printout on a full disk", {}, "lpt1", true, "lpt1.out", "old printout\n",
         {"left 'lpt1.out' as it was: the printout stopped short and was taken back: File too large"}},
    };
    const std::string document = large_document();
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TemporaryFolder root;
        const fs::path home = root.path() / "home";
        fs::create_directories(home);
        fs::create_directories(root.path() / "outside");
        write_file(home / "doc.txt", document);
        write_file(home / "LICENSE", "mine\n");
        write_file(home / "RO.TXT", "ro\n");
        fs::permissions(home / "RO.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        write_file(home / "lpt1.out", "old printout\n");
        write_file(root.path() / "outside" / "SECRET.TXT", "secret\n");
        fs::create_symlink(root.path() / "outside" / "SECRET.TXT", home / "LINK.TXT");
        ASSERT_EQ(::mkfifo((home / "PIPE").c_str(), 0600), 0);

        std::vector<std::string> arguments{"/bin/sh", "-c",
                                           std::string(c.disk_full ? "ulimit -f 16 && trap '' XFSZ && " : "") +
                                               "exec \"$0\" view doc.txt \"$@\"",
                                           SELFDOC_PROGRAM};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        PseudoTerminal terminal(arguments, full_size, {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}, home);
        ASSERT_TRUE(terminal.read_until("Line 0")) << terminal.output();
        terminal.type("t");
        ASSERT_TRUE(terminal.read_until("ENTER:")) << terminal.output();
        const std::size_t before_page = terminal.output().size();
        terminal.type(c.typed + "\r");
        ASSERT_TRUE(terminal.read_until("Line 0", before_page)) << terminal.output();
        terminal.type("\x1b");
        EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));

        const std::string said = said_at_the_end(terminal);
        for (std::string line : c.said) {
            if (const std::size_t size = line.find("SIZE"); size != std::string::npos)
                line.replace(size, 4, std::to_string(stored(document).size()));
            EXPECT_NE(said.find("selfdoc view: " + line + "\r\n"), std::string::npos) << line << "\n" << said;
        }
        std::set<std::string> expected{"doc.txt", "LICENSE", "RO.TXT", "lpt1.out", "LINK.TXT", "PIPE"};
        if (!c.file.empty()) {
            const fs::path file = home / c.file;
            if (c.file_after.empty()) EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
            else EXPECT_EQ(read_file(file), c.file_after == "document" ? stored(document) : c.file_after);
            if (!c.file_after.empty() && c.file.find('/') == std::string::npos) expected.insert(c.file);
        }
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(home)) names.insert(entry.path().filename().string());
        EXPECT_EQ(names, expected) << "nothing else made, nothing left behind";
    }
}

// The warnings of a document built on the fly would be drawn over by the
// screen: they come once the terminal is given back.
TEST_F(ViewCommand, TheBuildsWarningsAreSaidAfterTheScreen) {
    write_file(folder / "warned.txt", std::string(first_page_word) + " costs ~7 days\r\n");
    PseudoTerminal terminal = view({"warned.txt", "--color=never"});
    ASSERT_TRUE(terminal.read_until(first_page_word)) << terminal.output();
    terminal.type("\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
    EXPECT_NE(said_at_the_end(terminal).find("warned.txt:1:21: warning: '~7' before ' '"), std::string::npos)
        << terminal.output();
    EXPECT_EQ(terminal.output().find("warning:"), terminal.output().rfind("warning:")) << "said once, at the end";
}

TEST_F(ViewCommand, AFullDiskLeavesNoPartOfASave) {
    const test_support::SmallDisk disk(folder / "disk", "16k");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs the privilege to mount";
    write_file(folder / "big.txt", large_document());
    PseudoTerminal terminal = view({"big.txt", "--folder", "disk"});
    ASSERT_TRUE(terminal.read_until("Line 0")) << terminal.output();
    terminal.type("t");
    ASSERT_TRUE(terminal.read_until("ENTER:")) << terminal.output();
    const std::size_t before_page = terminal.output().size();
    terminal.type("saved.txt\r");
    ASSERT_TRUE(terminal.read_until("Line 0", before_page)) << terminal.output();
    terminal.type("\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
    EXPECT_NE(said_at_the_end(terminal).find(
                  "selfdoc view: did not save 'SAVED.TXT': a write stopped short: No space left on device\r\n"),
              std::string::npos)
        << said_at_the_end(terminal);
    EXPECT_TRUE(fs::is_empty(folder / "disk"));
}

// A Markdown file is read and laid out as build does it with the same
// options: the document the program saves is the one build's program carries.
TEST_F(ViewCommand, BuildsADocumentOnTheFlyAsBuildDoes) {
    write_file(folder / "tea.md", "# Tea\n\nHot \xE2\x80\x94 and strong.\n\n## Cups\n\nTwo, or three.\n");
    const std::vector<std::string> options{"tea.md", "--transliterate", "--theme", "light", "--width", "40"};
    std::vector<std::string> build{"build", "-o", "TEA.EXE"};
    build.insert(build.end(), options.begin(), options.end());
    const test_support::ProcessOutcome built = test_support::run_selfdoc(build, folder);
    ASSERT_EQ(built.status, 0) << built.err;

    PseudoTerminal terminal = view(options);
    ASSERT_TRUE(terminal.read_until("strong")) << terminal.output();
    terminal.type("t");
    ASSERT_TRUE(terminal.read_until("ENTER:")) << terminal.output();
    terminal.type("saved.txt\r\x1b");
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0)) << terminal.output();
    EXPECT_EQ(host::read_whole_file(folder / "SAVED.TXT"), image::stored_document_text(host::read_whole_file(folder / "TEA.EXE")));
}

// The usage, the key that leaves, the viewer's keys, and what the program's
// names become on this side.
TEST_F(ViewCommand, HelpTellsTheUsageTheKeysAndTheNames) {
    PseudoTerminal terminal = view({"--help"});
    EXPECT_TRUE(exited_with(terminal.wait_for_end(), 0));
    for (const char* told : {"Usage: selfdoc view FILE.EXE|FILE.TXT|FILE.md [--folder DIR] [--replace]",
                             "--replace", "left as it was", "Ctrl-]", "Up, Down",
                             "PgUp, PgDn", "Home, End", "Left, Right", "F1 to F10", "  F  ", "  C  ", "  N  ",
                             "  T  ", "  Esc  ", "README.TEX", "lpt1.out, lpt2.out", "hard link"}) {
        EXPECT_NE(terminal.output().find(told), std::string::npos) << told;
    }
}

}  // namespace
