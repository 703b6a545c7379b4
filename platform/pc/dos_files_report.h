// SPDX-License-Identifier: MIT
// What became of the files a program wrote, or tried to write, in a guarded
// folder: saved, printed, left as they were, not saved, or refused, each with
// the file's name and the reason, for the user to read when the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pc {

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
// saved or printed is named: the bound on what a run writes bounds them. The
// others are named too, up to most_named of them, and past that counted by
// what came of them and why (most_reasons reasons, then together), as a
// program may try a million names.
class FileReport {
public:
    static constexpr std::size_t most_named = 256;
    static constexpr std::size_t most_reasons = 16;

    // Whether the report changed.
    bool add(FileOutcome::Kind kind, std::string name, std::string detail);
    // One line for each outcome ("saved 'NOTES.TXT' (13451 bytes)"), then one
    // for each kind and reason of those only counted.
    std::vector<std::string> lines() const;
    bool empty() const { return outcomes_.empty(); }
    // The outcomes named so far.
    std::size_t named() const { return outcomes_.size(); }

private:
    struct Counted {
        FileOutcome::Kind kind;
        std::string detail;
        std::size_t count;
    };
    std::vector<FileOutcome> outcomes_;
    std::unordered_set<std::string> seen_;  // each outcome named, as one key
    std::size_t named_others_ = 0;          // of those, neither saved nor printed
    std::vector<Counted> counted_;
    std::size_t counted_otherwise_ = 0;  // past most_reasons reasons
};

// A name as the report shows it, in quotes: bytes a terminal would act on
// are written as \xNN.
std::string quoted_name(std::string_view name);

}  // namespace pc
