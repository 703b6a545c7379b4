// SPDX-License-Identifier: MIT
// What became of the files a program wrote, or tried to write, in a guarded
// folder: saved, printed, left as they were, not saved, or refused, each with
// the file's name and the reason, and the bounds of the run it reached, for
// the user to read when the run ends. The reasons are values, and their words
// are made here alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pc {

// What one run may write, to files and printers together, and how many files
// it may create. No document program needs more than its 64 KB many times
// over; a program that writes in a loop must not fill the disk. Past the
// bound a write fails as DOS fails it on a full disk (fewer bytes than asked)
// and a create as DOS fails it in a full folder.
inline constexpr std::size_t most_bytes_written = std::size_t{16} << 20;
inline constexpr std::size_t most_files_created = 256;
enum class Bound : uint8_t { bytes_written, files_created };

// Why the folder refused a name or a file, left a file as it was, or did not
// save one.
enum class Reason : uint8_t {
    // The name and the way to it.
    handles_used_up,  // the program holds every handle DOS gives it
    folder_full,      // the run created as many files as it may
    name_climbs_out,  // through ".."
    name_refused,     // a name DOS does not take
    no_folder,        // a folder on the way is missing
    not_a_folder,     // a name on the way is a file
    folder_is_link,   // a name on the way is a symbolic link
    folder_unreached,  // the host would not open a folder on the way
    // The file.
    symbolic_link,
    is_a_folder,
    not_plain,   // a named pipe or a device
    hard_links,  // more than one: another may lie outside the folder
    read_only,
    there_before,       // the user's own, and the folder keeps it
    changed_as_opened,  // it is no longer the file looked at
    host_refused,       // the host's own reason
    // The writing.
    takes_no_new_file,     // the host would not make the copy
    no_room_to_copy,       // an open's copy would pass the run's bound
    write_stopped_short,   // a full disk, or the run's bound
    printout_taken_back,   // likewise, for a printer
    name_taken_meanwhile,  // another file came in under the name
    never_closed,
};

struct Why {
    Reason reason;
    // errno's figure, for the reasons with the host's words in them; for a
    // write or a printout that stopped short, 0 when the run's bound stopped it.
    int error = 0;
    std::string folder{};  // for the reasons of a folder on the way: its path
};

// The words the report gives a reason: "it is read-only".
std::string words_of(const Why& why);

struct FileOutcome {
    enum class Kind : uint8_t {
        saved,      // written whole and in place
        printed,    // appended to a printer's capture file
        kept,       // an existing file left as it was
        not_saved,  // a new file that was not made
        refused,    // a name or a file the folder does not serve
    };
    Kind kind;
    std::string name;    // the file's path in the folder, or the name the program gave
    std::string detail;  // how much, or why
    bool operator==(const FileOutcome& other) const {
        return kind == other.kind && name == other.name && detail == other.detail;
    }
};

// Each outcome once, in the order of their first coming (a save that the
// viewer tries by create and then by open is one to the user). Every file
// saved or printed is named, once for each length it comes to, and the run's
// bounds hold them: a length costs the run at least that many of the 16 MB it
// may write (a printout's bytes may count for each handle open meanwhile),
// and a run creates at most 256 files, so some 90,000 saves at most (256
// files at each length up to 361 bytes), besides the files that were in the
// folder. The others are named too, up to most_named of them, and past that
// counted by what came of them and why (most_reasons reasons, then together),
// as a program may try a million names.
class FileReport {
public:
    static constexpr std::size_t most_named = 256;
    static constexpr std::size_t most_reasons = 16;

    // Whether the report changed.
    bool add(FileOutcome::Kind kind, std::string name, std::string detail);
    // A bound of the run reached; whether the report changed.
    bool reached(Bound bound);
    // One line for each outcome from the named outcome first on ("saved
    // 'NOTES.TXT' (13451 bytes)"), then one for each of open as add would
    // take it (the files still open, whose outcome is not yet the last), then
    // one for each kind and reason of those only counted, then one for each
    // bound reached. The outcomes named only grow, each in its place, so that
    // a watcher with the lines of those before first needs only these.
    std::vector<std::string> lines(std::size_t first = 0, std::span<const FileOutcome> open = {}) const;
    // The outcomes named so far.
    std::size_t named() const { return outcomes_.size(); }

private:
    struct Counted {
        FileOutcome::Kind kind;
        std::string detail;
        std::size_t count;
    };
    // What an outcome not named changes.
    struct Counts {
        // True when an outcome not seen before is to be named; else counts it.
        bool take(FileOutcome::Kind kind, const std::string& detail);

        std::size_t named_others = 0;  // named, neither saved nor printed
        std::vector<Counted> counted;
        std::size_t counted_otherwise = 0;  // past most_reasons reasons
    };
    std::vector<FileOutcome> outcomes_;
    std::unordered_set<std::string> seen_;  // each outcome named, as one key
    Counts counts_;
    std::array<bool, 2> bounds_reached_{};  // by Bound
};

// A name as the report shows it, in quotes: bytes a terminal would act on
// are written as \xNN.
std::string quoted_name(std::string_view name);

}  // namespace pc
