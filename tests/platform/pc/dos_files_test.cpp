// SPDX-License-Identifier: MIT
// The DOS file services on the sandbox folder: files made, emptied, written
// and cut; names read as DOS reads them; devices; and names that try to reach
// anything outside the sandbox.
#include "platform/pc/pc_machine.h"
#include "tests/support/files.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using pc::Machine;

using test_support::bytes_of;
using test_support::read_file;
using test_support::write_file;

// What a printer has printed: nothing before its first byte.
std::string printed_on(const Machine& machine, int printer) {
    const fs::path capture = machine.printer_capture(printer);
    return fs::exists(capture) ? read_file(capture) : "";
}

// Everything under a folder: each file's bytes, each folder, each link's target.
std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "folder";
        } else {
            entries[name] = read_file(entry.path());
        }
    }
    return entries;
}

// A sandbox, and a folder beside it that nothing may reach.
struct Folders {
    test_support::TemporaryFolder root;
    fs::path sandbox = root.path() / "sandbox";
    fs::path outside = root.path() / "outside";
    Folders() {
        fs::create_directory(sandbox);
        fs::create_directory(outside);
    }
};

class DosFiles : public testing::Test {
protected:
    Folders folders;
    const fs::path& sandbox = folders.sandbox;
    Machine machine{folders.sandbox};

    // Creates the file, writes the text and closes it.
    bool save(std::string_view name, std::string_view text) {
        const std::optional<uint16_t> handle = machine.create_file(name);
        if (!handle) return false;
        const bool written = machine.write_file(*handle, bytes_of(text)) == text.size();
        return machine.close_file(*handle) && written;
    }
};

TEST_F(DosFiles, ACreatedFileTakesWhatIsWritten) {
    const std::optional<uint16_t> handle = machine.create_file("SAVE.TXT");
    ASSERT_EQ(handle, 5);
    EXPECT_EQ(machine.write_file(*handle, bytes_of("hello")), 5);
    EXPECT_EQ(machine.write_file(*handle, bytes_of(", world")), 7);
    EXPECT_TRUE(machine.close_file(*handle));
    EXPECT_EQ(read_file(sandbox / "SAVE.TXT"), "hello, world");
}

TEST_F(DosFiles, CreateEmptiesAnExistingFile) {
    write_file(sandbox / "OLD.TXT", "old contents");
    const std::optional<uint16_t> handle = machine.create_file("OLD.TXT");
    ASSERT_TRUE(handle);
    EXPECT_EQ(fs::file_size(sandbox / "OLD.TXT"), 0u);
    machine.write_file(*handle, bytes_of("new"));
    machine.close_file(*handle);
    EXPECT_EQ(read_file(sandbox / "OLD.TXT"), "new");
}

TEST_F(DosFiles, OpenWritesFromTheFirstByteAndKeepsTheLengthUntilAnEmptyWriteCutsIt) {
    write_file(sandbox / "DATA.TXT", "0123456789");
    const std::optional<uint16_t> handle = machine.open_file("DATA.TXT");
    ASSERT_TRUE(handle);
    EXPECT_EQ(read_file(sandbox / "DATA.TXT"), "0123456789");
    EXPECT_EQ(machine.write_file(*handle, bytes_of("ab")), 2);
    EXPECT_EQ(read_file(sandbox / "DATA.TXT"), "ab23456789");
    EXPECT_EQ(machine.write_file(*handle, {}), 0);
    EXPECT_EQ(read_file(sandbox / "DATA.TXT"), "ab");
    EXPECT_EQ(machine.write_file(*handle, bytes_of("cd")), 2);
    EXPECT_TRUE(machine.close_file(*handle));
    EXPECT_EQ(read_file(sandbox / "DATA.TXT"), "abcd");
}

TEST_F(DosFiles, OpeningAMissingFileOrAFolderFailsAndMakesNothing) {
    fs::create_directory(sandbox / "SUB");
    EXPECT_FALSE(machine.open_file("MISSING.TXT"));
    EXPECT_FALSE(machine.open_file("SUB"));
    EXPECT_FALSE(machine.create_file("SUB"));
    EXPECT_EQ(tree(sandbox), (std::map<std::string, std::string>{{"SUB", "folder"}}));
}

TEST_F(DosFiles, HandlesStartAt5AndAreGivenAgainAfterClose) {
    EXPECT_EQ(machine.create_file("A"), 5);
    EXPECT_EQ(machine.create_file("B"), 6);
    EXPECT_EQ(machine.open_file("A"), 7);
    EXPECT_TRUE(machine.close_file(5));
    EXPECT_EQ(machine.create_file("C"), 5);
    EXPECT_EQ(machine.create_file("D"), 8);
}

TEST_F(DosFiles, UnknownHandlesAreRefused) {
    const std::optional<uint16_t> handle = machine.create_file("A");
    ASSERT_TRUE(handle);
    EXPECT_TRUE(machine.close_file(*handle));
    for (const uint16_t unknown : {*handle, uint16_t{0}, uint16_t{1}, uint16_t{4}, uint16_t{0xFFFF}}) {
        EXPECT_FALSE(machine.close_file(unknown)) << unknown;
        EXPECT_FALSE(machine.write_file(unknown, bytes_of("x"))) << unknown;
    }
    EXPECT_EQ(read_file(sandbox / "A"), "");
}

TEST_F(DosFiles, AFullHandleTableRefusesACreateWithoutEmptyingTheFile) {
    write_file(sandbox / "KEEP.TXT", "kept");
    for (uint16_t expected = 5; expected < 20; ++expected) EXPECT_EQ(machine.open_file("KEEP.TXT"), expected);
    EXPECT_FALSE(machine.create_file("KEEP.TXT"));
    EXPECT_FALSE(machine.create_file("OTHER.TXT"));
    EXPECT_EQ(read_file(sandbox / "KEEP.TXT"), "kept");
    EXPECT_FALSE(fs::exists(sandbox / "OTHER.TXT"));
    EXPECT_TRUE(machine.close_file(12));
    EXPECT_EQ(machine.create_file("OTHER.TXT"), 12);
}

TEST_F(DosFiles, NamesAreUpperCasedAndCutTo8Dot3) {
    fs::create_directory(sandbox / "LONGFOLD");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"save.txt", "SAVE.TXT"},
        {"MixedCase.Txt", "MIXEDCAS.TXT"},
        {"longfilename.text", "LONGFILE.TEX"},
        {"readme", "README"},
        {"name.", "NAME"},
        {"x.y", "X.Y"},
        {"\x82t\xe9.txt", "\x82T\xe9.TXT"},  // only a to z change case
        {"longfolder\\file.txt", "LONGFOLD/FILE.TXT"},
        {"LongFolderName/a", "LONGFOLD/A"},
    };
    for (const auto& [name, host_name] : cases) {
        ASSERT_TRUE(save(name, name)) << name;
        EXPECT_EQ(read_file(sandbox / host_name), name) << name;
    }
}

TEST_F(DosFiles, TheDriveAndItsRootAreTheSandbox) {
    fs::create_directory(sandbox / "SUB");
    for (const std::string_view name : {"C:\\ROOT.TXT", "\\ROOT.TXT", "c:root.txt", "/root.txt", "a:\\root.txt"}) {
        ASSERT_TRUE(save(name, name)) << name;
        EXPECT_EQ(read_file(sandbox / "ROOT.TXT"), name);
    }
    for (const std::string_view name : {"C:\\SUB\\IN.TXT", "sub/in.txt", "\\sub\\in.txt"}) {
        ASSERT_TRUE(save(name, name)) << name;
        EXPECT_EQ(read_file(sandbox / "SUB" / "IN.TXT"), name);
    }
}

// A named pipe would stall the run on its first write, or on opening a printer.
TEST_F(DosFiles, OnlyPlainFilesAreWritten) {
    for (const fs::path& pipe : {sandbox / "PIPE.TXT", sandbox / pc::printer_capture_name(1)}) {
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    }
    fs::create_directory(sandbox / "DIR.TXT");
    for (const std::string_view name : {"PIPE.TXT", "LPT1", "DIR.TXT"}) {
        EXPECT_FALSE(machine.create_file(name)) << name;
        EXPECT_FALSE(machine.open_file(name)) << name;
    }
    EXPECT_TRUE(fs::is_fifo(sandbox / "PIPE.TXT"));
    EXPECT_TRUE(fs::is_directory(sandbox / "DIR.TXT"));
}

TEST_F(DosFiles, AFolderMustAlreadyBeThere) {
    EXPECT_FALSE(machine.create_file("NEWDIR\\FILE.TXT"));
    EXPECT_TRUE(tree(sandbox).empty());
}

// Every name here fails on create and on open, and nothing inside or outside
// the sandbox changes.
TEST_F(DosFiles, NoNameReachesOutsideTheSandbox) {
    write_file(folders.outside / "VICTIM.TXT", "outside");
    write_file(folders.outside / "victim.txt", "outside");
    fs::create_directory(sandbox / "A");
    fs::create_directory(sandbox / "SUB");
    fs::create_directory_symlink(folders.outside, sandbox / "LINK");
    fs::create_symlink(folders.outside / "VICTIM.TXT", sandbox / "ESCAPE.TXT");
    fs::create_symlink(folders.outside / "NEW.TXT", sandbox / "DANGLING.TXT");
    fs::create_directory_symlink("..", sandbox / "SUB" / "UP");
    // A hard link is the outside file itself under a second name.
    write_file(folders.outside / "PRINTED.TXT", "outside");
    fs::create_hard_link(folders.outside / "VICTIM.TXT", sandbox / "H.TXT");
    fs::create_hard_link(folders.outside / "PRINTED.TXT", sandbox / pc::printer_capture_name(2));
    const std::string absolute = (folders.outside / "victim.txt").string();
    const std::string absolute_folder = (folders.outside / "NEW.TXT").string();
    const std::string_view names[] = {
        absolute,
        absolute_folder,
        "..\\..\\x",
        "..\\outside\\VICTIM.TXT",
        "C:\\..\\x",
        "a/../../x",
        "a\\..\\..\\outside\\victim.txt",
        "..",
        ".",
        ".\\x",
        "x\\.",
        "LINK\\VICTIM.TXT",
        "link/new.txt",
        "ESCAPE.TXT",
        "DANGLING.TXT",
        "SUB\\UP\\outside\\VICTIM.TXT",
        "H.TXT",
        "LPT2",
        "",
        "C:",
        "\\",
        "SUB\\",
        "SUB\\\\x",
        "\\\\x",
        ".TXT",
        "two.dots.txt",
        "SAVE.TXT:",
        "1:x",
        "a*b", "a?b", "a\"b", "a+b", "a,b", "a;b", "a=b", "a<b", "a>b", "a[b", "a]b", "a|b", "a b", "ab:c",
        "tab\tx",
        std::string_view("nul\0x", 5),
        "\x7f\x1f",
    };
    const auto sandbox_before = tree(sandbox);
    const auto outside_before = tree(folders.outside);
    for (const std::string_view name : names) {
        EXPECT_FALSE(machine.create_file(name)) << name;
        EXPECT_FALSE(machine.open_file(name)) << name;
    }
    EXPECT_EQ(tree(sandbox), sandbox_before);
    EXPECT_EQ(tree(folders.outside), outside_before);
}

TEST_F(DosFiles, DeviceNamesReachTheirDevicesAndNeverAHostFile) {
    enum class Goes { printer_1, printer_2, printer_3, nowhere, screen };
    const std::pair<std::string_view, Goes> cases[] = {
        {"LPT1", Goes::printer_1},     {"lpt2:", Goes::printer_2},  {"PRN", Goes::printer_1},
        {"LPT1.TXT", Goes::printer_1}, {"Lpt3", Goes::printer_3},   {"prn.doc", Goes::printer_1},
        {"sub\\LPT1", Goes::printer_1}, {"C:\\SUB\\LPT2.X", Goes::printer_2}, {"c:lpt2", Goes::printer_2},
        {"NUL", Goes::nowhere},        {"nul:", Goes::nowhere},     {"NUL.TXT", Goes::nowhere},
        {"AUX", Goes::nowhere},        {"COM1", Goes::nowhere},     {"com4.dat", Goes::nowhere},
        {"CON", Goes::screen},         {"con:", Goes::screen},
    };
    fs::create_directory(sandbox / "SUB");
    for (const auto& [name, goes] : cases) {
        for (const bool create : {true, false}) {
            const std::string printed = std::string(name) + (create ? " created;" : " opened;");
            machine.set_cursor(0, 0);
            const std::optional<uint16_t> handle = create ? machine.create_file(name) : machine.open_file(name);
            ASSERT_TRUE(handle) << printed;
            const std::string before[] = {printed_on(machine, 1), printed_on(machine, 2), printed_on(machine, 3)};
            const pc::ScreenSnapshot screen = machine.snapshot();
            EXPECT_EQ(machine.write_file(*handle, bytes_of(printed)), printed.size());
            EXPECT_TRUE(machine.close_file(*handle));
            for (int printer = 1; printer <= 3; ++printer) {
                const bool here = static_cast<int>(goes) == printer - 1;
                EXPECT_EQ(printed_on(machine, printer), before[printer - 1] + (here ? printed : ""))
                    << printed << " printer " << printer;
            }
            if (goes == Goes::screen) {
                EXPECT_EQ(machine.cell(0, 0).character, name[0]);
                EXPECT_EQ(machine.cursor(), (pc::Cursor{0, static_cast<uint8_t>(printed.size())}));
            } else {
                EXPECT_EQ(machine.snapshot(), screen) << printed;
            }
        }
    }
    for (const auto& [name, content] : tree(sandbox)) {
        EXPECT_TRUE(name == "SUB" || name.starts_with("lpt")) << name << " was made";
    }
}

TEST_F(DosFiles, PrintersAppendAndAnEmptyWriteCutsNothing) {
    write_file(sandbox / "LPT1", "a host file");
    ASSERT_TRUE(save("LPT1", "one "));
    const std::optional<uint16_t> handle = machine.open_file("PRN");
    ASSERT_TRUE(handle);
    EXPECT_EQ(machine.write_file(*handle, bytes_of("two")), 3);
    EXPECT_EQ(machine.write_file(*handle, {}), 0);
    machine.close_file(*handle);
    EXPECT_EQ(read_file(machine.printer_capture(1)), "one two");
    EXPECT_EQ(machine.printer_capture(2).filename(), "lpt2.out");
    EXPECT_EQ(read_file(sandbox / "LPT1"), "a host file");
}

TEST_F(DosFiles, ADeviceInAMissingFolderFails) {
    EXPECT_FALSE(machine.create_file("NOSUCH\\LPT1"));
    EXPECT_FALSE(machine.open_file("NOSUCH\\NUL"));
    EXPECT_TRUE(tree(sandbox).empty());
}

TEST_F(DosFiles, TheConsoleShowsWhatIsWrittenAsTeletypeDoes) {
    const std::optional<uint16_t> handle = machine.open_file("CON");
    ASSERT_TRUE(handle);
    machine.set_cursor(3, 78);
    EXPECT_EQ(machine.write_file(*handle, bytes_of("ab\r\ncd")), 6);
    EXPECT_EQ(machine.cell(3, 78).character, 'a');
    EXPECT_EQ(machine.cell(3, 79).character, 'b');
    EXPECT_EQ(machine.cell(5, 0).character, 'c');
    EXPECT_EQ(machine.cursor(), (pc::Cursor{5, 2}));
}

// Read-only as DOS has it: nobody may write the file, the host's owner
// included, whose open() the mode bits would not stop.
TEST_F(DosFiles, AReadOnlyFileIsNeverWritten) {
    write_file(sandbox / "RO.TXT", "kept");
    fs::permissions(sandbox / "RO.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(machine.create_file("RO.TXT"));
    EXPECT_EQ(machine.file_error(), pc::DosError::access_denied);
    EXPECT_FALSE(machine.open_file("RO.TXT"));
    EXPECT_EQ(machine.file_error(), pc::DosError::access_denied);
    EXPECT_EQ(read_file(sandbox / "RO.TXT"), "kept");
    EXPECT_TRUE(machine.files().report().empty()) << "a plain folder reports nothing";
}

// A write that stops short, as a full disk stops it: here every write past
// limit bytes of a file fails, as it does for a process under a file size limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lowered{limit, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

// The user's folder as view keeps it, through the DOS calls.
class GuardedFolder : public testing::Test {
protected:
    Folders folders;
    const fs::path& sandbox = folders.sandbox;

    // A save as the viewer makes it: a create, or else an open and a cut at
    // the end; the count each write gave.
    static std::optional<uint16_t> save(Machine& machine, std::string_view name, std::string_view text) {
        bool opened = false;
        std::optional<uint16_t> handle = machine.create_file(name);
        if (!handle) {
            handle = machine.open_file(name);
            opened = true;
        }
        if (!handle) return std::nullopt;
        const std::optional<uint16_t> count = machine.write_file(*handle, bytes_of(text));
        if (opened) machine.write_file(*handle, {});
        machine.close_file(*handle);
        return count;
    }

    std::map<std::string, std::string> after() const { return tree(sandbox); }
};

TEST_F(GuardedFolder, AFileThatWasThereIsRefusedAsAReadOnlyFileIsUnlessItMayBeReplaced) {
    write_file(sandbox / "OLD.TXT", "old");
    ::chmod((sandbox / "OLD.TXT").c_str(), 0640);
    {
        Machine machine(sandbox, pc::FolderPolicy::keep_existing);
        EXPECT_FALSE(machine.create_file("old.txt"));
        EXPECT_EQ(machine.file_error(), pc::DosError::access_denied);
        EXPECT_FALSE(machine.open_file("OLD.TXT"));
        EXPECT_EQ(machine.file_error(), pc::DosError::access_denied);
        EXPECT_FALSE(machine.open_file("NONE.TXT"));
        EXPECT_EQ(machine.file_error(), pc::DosError::file_not_found);
        EXPECT_EQ(machine.files().report(),
                  std::vector<std::string>{"left 'OLD.TXT' as it was: it was in the folder before the program ran"});
        EXPECT_TRUE(machine.files().kept_an_existing_file());
    }
    EXPECT_EQ(after(), (std::map<std::string, std::string>{{"OLD.TXT", "old"}}));

    Machine machine(sandbox, pc::FolderPolicy::replace_existing);
    EXPECT_EQ(save(machine, "OLD.TXT", "new text"), 8);
    EXPECT_EQ(after(), (std::map<std::string, std::string>{{"OLD.TXT", "new text"}}));
    EXPECT_EQ(fs::status(sandbox / "OLD.TXT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "the replaced file's permissions are kept";
    EXPECT_EQ(machine.files().report(),
              std::vector<std::string>{"saved 'OLD.TXT' (8 bytes, in place of the file that was there)"});
}

// A file the program made in the run is its own: saved again, opened and
// written from its first byte, its old tail kept until a write of 0 bytes.
TEST_F(GuardedFolder, TheProgramsOwnFilesStayWritableAsDosHasThem) {
    Machine machine(sandbox, pc::FolderPolicy::keep_existing);
    EXPECT_EQ(save(machine, "OWN.TXT", "first"), 5);
    EXPECT_EQ(save(machine, "OWN.TXT", "0123456789"), 10);
    const std::optional<uint16_t> handle = machine.open_file("own.txt");
    ASSERT_TRUE(handle);
    EXPECT_EQ(machine.write_file(*handle, bytes_of("ab")), 2);
    EXPECT_EQ(read_file(sandbox / "OWN.TXT"), "0123456789") << "nothing shows before the close";
    EXPECT_TRUE(machine.close_file(*handle));
    EXPECT_EQ(after(), (std::map<std::string, std::string>{{"OWN.TXT", "ab23456789"}}));
    EXPECT_EQ(machine.files().report(),
              (std::vector<std::string>{"saved 'OWN.TXT' (5 bytes)", "saved 'OWN.TXT' (10 bytes)"}));
}

struct StoppedShort {
    const char* name;
    pc::FolderPolicy policy;
    std::string_view dos_name;
    std::map<std::string, std::string> after;
    std::vector<std::string> report;
};

// DOS's answer for a full disk, fewer bytes than asked, and in the user's
// folder the old file or no file, never a part; the plain folder keeps the part.
TEST_F(GuardedFolder, AWriteThatStopsShortLeavesTheOldFileOrNone) {
    constexpr std::size_t limit = 4096;
    const std::string text(3 * limit, 'x');
    const std::string part = text.substr(0, limit);
    const std::string stopped = "a write stopped short: " + std::string(std::strerror(EFBIG));
    const std::map<std::string, std::string> before{{"OLD.TXT", "old"}, {"lpt1.out", "printed"}};
    const StoppedShort cases[] = {
        {"a new file", pc::FolderPolicy::keep_existing, "NEW.TXT", before,
         {"did not save 'NEW.TXT': " + stopped}},
        {"a file replaced", pc::FolderPolicy::replace_existing, "OLD.TXT", before,
         {"left 'OLD.TXT' as it was: " + stopped}},
        {"a printout", pc::FolderPolicy::keep_existing, "LPT1", before,
         {"left 'lpt1.out' as it was: the printout stopped short and was taken back: " +
          std::string(std::strerror(EFBIG))}},
        {"a plain folder's file", pc::FolderPolicy::plain, "NEW.TXT",
         {{"OLD.TXT", "old"}, {"lpt1.out", "printed"}, {"NEW.TXT", part}}, {}},
    };
    for (const StoppedShort& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sandbox);
        fs::create_directory(sandbox);
        for (const auto& [name, content] : before) write_file(sandbox / name, content);
        Machine machine(sandbox, c.policy);
        std::optional<uint16_t> count;
        {
            const FileSizeLimit full(limit);
            count = save(machine, c.dos_name, text);
        }
        ASSERT_TRUE(count);
        EXPECT_LT(*count, text.size());
        EXPECT_EQ(after(), c.after);
        EXPECT_EQ(machine.files().report(), c.report);
    }
}

TEST_F(GuardedFolder, AFileNeverClosedIsNeverSavedAndLeavesNothing) {
    {
        Machine machine(sandbox, pc::FolderPolicy::keep_existing);
        const std::optional<uint16_t> handle = machine.create_file("OPEN.TXT");
        ASSERT_TRUE(handle);
        EXPECT_EQ(machine.write_file(*handle, bytes_of("text")), 4);
        EXPECT_EQ(machine.files().report(),
                  std::vector<std::string>{"did not save 'OPEN.TXT': the program never closed it"});
    }
    EXPECT_TRUE(after().empty());
}

// Writes of 64 KB, as many as one run takes, from handle: what they took in all.
std::size_t written_to_the_bound(Machine& machine, uint16_t handle) {
    const std::vector<uint8_t> chunk(0xFFFF, 'x');
    std::size_t taken = 0;
    for (;;) {
        const std::optional<uint16_t> count = machine.write_file(handle, chunk);
        if (!count) return taken;
        taken += *count;
        if (*count < chunk.size()) return taken;
    }
}

// What one run may write, files and printers together, and the files it may
// create: past that DOS's answers of a full disk and a full folder; the
// devices that keep nothing, and opening a file, go on.
TEST_F(DosFiles, ARunWritesAtMost16MBAndCreatesAtMost256Files) {
    const std::optional<uint16_t> big = machine.create_file("BIG.TXT");
    ASSERT_TRUE(big);
    EXPECT_EQ(written_to_the_bound(machine, *big), pc::most_bytes_written);
    EXPECT_EQ(machine.write_file(*big, bytes_of("more")), 0);
    EXPECT_TRUE(machine.close_file(*big));
    EXPECT_EQ(fs::file_size(sandbox / "BIG.TXT"), pc::most_bytes_written);
    const std::optional<uint16_t> printer = machine.create_file("LPT1");
    ASSERT_TRUE(printer);
    EXPECT_EQ(machine.write_file(*printer, bytes_of("more")), 0) << "a printer writes to the disk too";
    const std::optional<uint16_t> nul = machine.create_file("NUL");
    ASSERT_TRUE(nul);
    EXPECT_EQ(machine.write_file(*nul, bytes_of("more")), 4);

    for (std::size_t made = 1; made < pc::most_files_created; ++made) {
        const std::optional<uint16_t> file = machine.create_file("F" + std::to_string(made) + ".TXT");
        ASSERT_TRUE(file) << made;
        machine.close_file(*file);
    }
    EXPECT_FALSE(machine.create_file("ONE.MOR"));
    EXPECT_EQ(machine.file_error(), pc::DosError::access_denied);
    EXPECT_FALSE(fs::exists(sandbox / "ONE.MOR"));
    EXPECT_TRUE(machine.create_file("NUL"));
    EXPECT_TRUE(machine.open_file("F1.TXT"));
}

// In the user's folder the file that reached the bound is not saved, a file
// whose copy would pass it is not opened, and the report names the bounds.
TEST_F(GuardedFolder, TheReportNamesTheBoundsARunReached) {
    Machine machine(sandbox, pc::FolderPolicy::keep_existing);
    EXPECT_EQ(save(machine, "F1.TXT", "text"), 4);
    const std::optional<uint16_t> big = machine.create_file("BIG.TXT");
    ASSERT_TRUE(big);
    written_to_the_bound(machine, *big);
    machine.close_file(*big);
    for (std::size_t made = 2; made <= pc::most_files_created; ++made) {
        if (const std::optional<uint16_t> file = machine.create_file("F" + std::to_string(made) + ".TXT"))
            machine.close_file(*file);
    }
    EXPECT_FALSE(machine.open_file("F1.TXT")) << "its copy would pass the bound";
    EXPECT_EQ(machine.file_error(), pc::DosError::access_denied);
    EXPECT_FALSE(fs::exists(sandbox / "BIG.TXT"));
    EXPECT_TRUE(fs::exists(sandbox / "F255.TXT"));
    EXPECT_FALSE(fs::exists(sandbox / "F256.TXT"));
    const std::vector<std::string> report = machine.files().report();
    for (const char* line : {
             "did not save 'BIG.TXT': a write stopped short: past the 16 MB that one run may write",
             "left 'F1.TXT' as it was: it is larger than what is left of the 16 MB that one run may write",
             "refused 'F256.TXT': the folder is full: the program created 256 files, all that one run may create",
             "the program wrote 16 MB, all that one run may write: its writes past that failed as on a full disk",
             "the program created 256 files, all that one run may create: its creates past that failed as in a "
             "full folder",
         })
        EXPECT_NE(std::ranges::find(report, line), report.end()) << line;
}

// Every save is named, however many names the program tried before; past
// the names it may name, the report counts refusals by their reason.
TEST_F(GuardedFolder, TheReportNamesEverySaveAndCountsRefusalsPastItsNames) {
    constexpr int refusals = pc::FileReport::most_named + 44;
    constexpr int saves = 40;
    Machine machine(sandbox, pc::FolderPolicy::keep_existing);
    for (int i = 0; i < refusals; ++i) EXPECT_FALSE(machine.create_file("..\\" + std::to_string(i)));
    for (int i = 0; i < saves; ++i) EXPECT_EQ(save(machine, "F" + std::to_string(i) + ".TXT", "saved"), 5);
    const std::vector<std::string> report = machine.files().report();
    ASSERT_EQ(report.size(), pc::FileReport::most_named + saves + 1);
    EXPECT_EQ(report.front(), "refused '..\\0': the name climbs out of the folder");
    EXPECT_EQ(report[pc::FileReport::most_named - 1], "refused '..\\255': the name climbs out of the folder");
    for (int i = 0; i < saves; ++i)
        EXPECT_EQ(report[pc::FileReport::most_named + i], "saved 'F" + std::to_string(i) + ".TXT' (5 bytes)");
    EXPECT_EQ(report.back(), "refused names 44 more times: the name climbs out of the folder");
}

TEST(DosFilesWithoutSandbox, EveryNameFails) {
    test_support::TemporaryFolder root;
    Machine machine(root.path() / "missing");
    EXPECT_FALSE(machine.create_file("A.TXT"));
    EXPECT_FALSE(machine.open_file("NUL"));
    EXPECT_FALSE(fs::exists(root.path() / "missing"));
}

TEST(DisplayString, ThePrintPromptLandsOnRows2_3And5InTheBlankedAttribute) {
    Machine machine{std::filesystem::path()};
    machine.scroll_down(0, 0x1E, 1, 0, 23, 79);
    machine.set_cursor(2, 0);
    const std::string_view prompt =
        "  If you want to write to a file enter the file name.\r\n"
        "  If you want to print the file enter LPT1 or LPT2\r\n\n"
        "  ENTER: ";
    machine.display_string(bytes_of(prompt));
    auto row = [&](int r) {
        std::string text;
        for (int column = 0; column < pc::screen_columns; ++column) {
            text += static_cast<char>(machine.cell(r, column).character);
            EXPECT_EQ(machine.cell(r, column).attribute, 0x1E) << r << "," << column;
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row(2), "  If you want to write to a file enter the file name.");
    EXPECT_EQ(row(3), "  If you want to print the file enter LPT1 or LPT2");
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(row(5), "  ENTER:");
    EXPECT_EQ(machine.cursor(), (pc::Cursor{5, 9}));
}

}  // namespace
