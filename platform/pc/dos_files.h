// SPDX-License-Identifier: MIT
// The program's DOS handles: files of the sandbox folder, the printers'
// capture files, and the devices that discard what they get or show it.
#pragma once

#include "host/file_descriptor.h"
#include "host/pending_file.h"
#include "platform/pc/dos_files_report.h"
#include "services/dos_names.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

// What went to printer 1, 2 or 3 is appended to this file in the sandbox. DOS
// upper-cases every name, so no DOS name ever reaches it.
std::string printer_capture_name(int printer);

// How the sandbox treats the files in it.
enum class FolderPolicy : uint8_t {
    // As DOS has them: a create empties a file, a write goes straight to it
    // and what was written stays, all of it or a part.
    plain,
    // A user's own folder: a file that was there before the run is never
    // written; a file the program makes, or made before in the run, is
    // written whole or not at all, as a copy that takes its place when it is
    // closed; a printout that stops short is taken back. What came of each
    // file is reported.
    keep_existing,
    // As keep_existing, but a file that was there may be replaced, whole.
    replace_existing,
};

// Why a create or an open failed, as DOS gives it in AX.
enum class DosError : uint16_t {
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
};

class DosFiles {
public:
    // The sandbox is opened once; when it cannot be, every create and open fails.
    explicit DosFiles(const std::filesystem::path& sandbox, FolderPolicy policy = FolderPolicy::plain);

    // Handles run from 5 (0 to 4 are DOS's standard handles, which the viewer
    // never uses and which are not served here) to 19, the last entry of a
    // program's handle table; the lowest free one is given. A failure gives
    // nothing and leaves the sandbox as it was. A read-only file is refused,
    // whoever runs the program, as DOS refuses it.
    std::optional<uint16_t> create(std::string_view name);  // a new or emptied file, or a device
    std::optional<uint16_t> open(std::string_view name);    // an existing file or a device, at its start
    // Why the last create or open that failed did.
    DosError last_error() const { return last_error_; }

    // At most 0xFFFF bytes from the present position; the count written, short
    // when the host refuses the rest (a full disk). No bytes cut a file at the
    // present position. Nothing for an unknown handle or for the console,
    // which the caller shows.
    std::optional<uint16_t> write(uint16_t handle, std::span<const uint8_t> data);
    bool is_console(uint16_t handle) const;
    bool close(uint16_t handle);

    // What came of the files the program wrote or tried to write, those it
    // holds open still (and so not saved) included, and each bound of the run
    // it reached; nothing in a plain folder.
    std::vector<std::string> report() const { return report_from(0); }
    // The report from its named outcome first on: named_outcomes() - first
    // lines that stay as they are, then the rest of the report, for a watcher
    // with the lines before.
    std::vector<std::string> report_from(std::size_t first) const;
    // Changes whenever the report would: for a watcher that keeps a copy.
    uint64_t report_version() const { return report_version_; }
    // How many files and names the report names so far; the rest it counts.
    std::size_t named_outcomes() const { return report_.named(); }
    // Whether a file was left as it was for having been there before the run.
    bool kept_an_existing_file() const { return kept_existing_; }

private:
    using Descriptor = host::FileDescriptor;
    using PendingFile = host::PendingFile;

    enum class Kind : uint8_t { file, pending, printer, discard, console };
    struct OpenFile {
        Kind kind;
        Descriptor host{};                     // for a file or a printer
        std::string shown{};                   // its path in the sandbox, for the report
        Descriptor folder{};                   // pending: the folder it goes in
        std::optional<PendingFile> pending{};  // pending: the copy written, put in place at close
        bool replaces = false;                 // pending: over the file of its name
        bool users = false;                    // pending: that file was there before the run
        std::optional<int> stopped_short{};    // pending, printer: why a write did, as Why's error
        off_t printed_from = 0;                // printer: the capture's length before this handle
    };
    // Where a name leads: the folder that holds its last part, and that part.
    struct Place {
        Descriptor folder;
        int at;  // the folder's descriptor, the sandbox's own for its root
        NameEnd last;
        std::string shown;  // the path in the sandbox
    };

    bool guarded() const { return policy_ != FolderPolicy::plain; }
    std::optional<uint16_t> open_name(std::string_view name, bool create);
    std::optional<Place> place_of(std::string_view name, bool create);
    std::optional<OpenFile> open_plain(Place& place, bool create);
    std::optional<OpenFile> open_pending(Place& place, bool create);
    std::optional<OpenFile> open_device(Device device);
    // A plain file of folder, never through a symbolic link, emptied if asked
    // once it is known to be fit.
    std::optional<Descriptor> open_fit_file(int folder, const char* name, int flags, bool empty, const std::string& shown);
    std::optional<uint16_t> free_handle() const;
    uint16_t written_to(OpenFile& file, std::span<const uint8_t> data);
    void put_in_place(OpenFile& file);

    // A failure of create or open: its DOS error, and in a guarded folder what
    // the report says of it, if anything. Gives nothing, to be returned.
    std::nullopt_t failed(DosError error);
    std::nullopt_t failed(DosError error, FileOutcome::Kind kind, const std::string& shown, const Why& why);
    void note(FileOutcome::Kind kind, const std::string& shown, std::string detail);
    void note(FileOutcome::Kind kind, const std::string& shown, const Why& why) { note(kind, shown, words_of(why)); }
    void reached(Bound bound);

    Descriptor sandbox_;
    FolderPolicy policy_;
    std::map<uint16_t, OpenFile> open_;
    DosError last_error_ = DosError::file_not_found;
    // The files the program made in this run, as the host knows them: these
    // are the program's to write again.
    std::set<std::pair<dev_t, ino_t>> made_;
    FileReport report_;
    uint64_t report_version_ = 0;
    bool kept_existing_ = false;
    std::size_t bytes_written_ = 0;  // to files and printers, this run
    std::size_t files_created_ = 0;
};

}  // namespace pc
