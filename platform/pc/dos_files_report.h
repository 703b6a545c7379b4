// SPDX-License-Identifier: MIT
// What became of the files a program wrote, or tried to write, in a guarded
// folder: saved, printed, left as they were, not saved, or refused, each with
// the file's name and the reason, for the user to read when the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
// viewer tries by create and then by open is one to the user); past
// most_outcomes different ones the rest are only counted, as a program may
// try a million names.
class FileReport {
public:
    static constexpr std::size_t most_outcomes = 20;

    void add(FileOutcome::Kind kind, std::string name, std::string detail);
    // One line for each outcome ("saved 'NOTES.TXT' (13451 bytes)"), then one
    // for those only counted.
    std::vector<std::string> lines() const;
    bool empty() const { return outcomes_.empty(); }

private:
    std::vector<FileOutcome> outcomes_;
    std::size_t unlisted_ = 0;
};

// A name as the report shows it, in quotes: bytes a terminal would act on
// are written as \xNN.
std::string quoted_name(std::string_view name);

}  // namespace pc
