// SPDX-License-Identifier: MIT
#include "platform/pc/dos_files_report.h"

#include "services/ascii.h"

#include <algorithm>
#include <cstring>

namespace pc {
namespace {

const std::string bytes_bound = std::to_string(most_bytes_written >> 20) + " MB";
const std::string written_all = "the program wrote " + bytes_bound + ", all that one run may write";
const std::string created_all =
    "the program created " + std::to_string(most_files_created) + " files, all that one run may create";

std::string line_of(const FileOutcome& outcome) {
    const std::string name = quoted_name(outcome.name);
    std::string line;
    switch (outcome.kind) {
    case FileOutcome::Kind::saved: line = "saved " + name + " (" + outcome.detail + ")"; break;
    case FileOutcome::Kind::printed: line = "printed to " + name + " (" + outcome.detail + ")"; break;
    case FileOutcome::Kind::kept: line = "left " + name + " as it was: " + outcome.detail; break;
    case FileOutcome::Kind::not_saved: line = "did not save " + name + ": " + outcome.detail; break;
    case FileOutcome::Kind::refused: line = "refused " + name + ": " + outcome.detail; break;
    }
    return line;
}

// Outcomes past the named ones, by their kind and reason; a name tried again
// counts again, for no names are kept past the named ones.
std::string line_of_counted(FileOutcome::Kind kind, std::size_t count, const std::string& detail) {
    const std::string times = std::to_string(count) + (count == 1 ? " more time: " : " more times: ");
    switch (kind) {
    case FileOutcome::Kind::kept: return "left files as they were " + times + detail;
    case FileOutcome::Kind::not_saved: return "did not save files " + times + detail;
    case FileOutcome::Kind::refused: break;
    case FileOutcome::Kind::saved:
    case FileOutcome::Kind::printed: break;  // always named
    }
    return "refused names " + times + detail;
}

// An outcome as one key, for the outcomes seen.
std::string key_of(FileOutcome::Kind kind, const std::string& name, const std::string& detail) {
    return std::to_string(static_cast<int>(kind)) + '\0' + name + '\0' + detail;
}

std::string bound_line(Bound bound) {
    switch (bound) {
    case Bound::bytes_written: return written_all + ": its writes past that failed as on a full disk";
    case Bound::files_created: break;
    }
    return created_all + ": its creates past that failed as in a full folder";
}

}  // namespace

std::string words_of(const Why& why) {
    const std::string host = std::strerror(why.error);
    const std::string shortfall = why.error != 0 ? host : "past the " + bytes_bound + " that one run may write";
    switch (why.reason) {
    case Reason::handles_used_up: return "the program holds as many files open as DOS gives it";
    case Reason::folder_full: return "the folder is full: " + created_all;
    case Reason::name_climbs_out: return "the name climbs out of the folder";
    case Reason::name_refused: return "DOS refuses the name";
    case Reason::no_folder: return "there is no folder " + quoted_name(why.folder);
    case Reason::not_a_folder: return quoted_name(why.folder) + " is no folder";
    case Reason::folder_is_link: return quoted_name(why.folder) + " is a symbolic link";
    case Reason::folder_unreached: return quoted_name(why.folder) + ": " + host;
    case Reason::symbolic_link: return "it is a symbolic link";
    case Reason::is_a_folder: return "it is a folder";
    case Reason::not_plain: return "it is no plain file but a named pipe or a device";
    case Reason::hard_links: return "it has more than one hard link";
    case Reason::read_only: return "it is read-only";
    case Reason::there_before: return "it was in the folder before the program ran";
    case Reason::changed_as_opened: return "it changed as it was opened";
    case Reason::host_refused: break;
    case Reason::takes_no_new_file: return "the folder takes no new file: " + host;
    case Reason::no_room_to_copy: return "it is larger than what is left of the " + bytes_bound + " that one run may write";
    case Reason::write_stopped_short: return "a write stopped short: " + shortfall;
    case Reason::printout_taken_back: return "the printout stopped short and was taken back: " + shortfall;
    case Reason::name_taken_meanwhile: return "a file of its name came into the folder meanwhile";
    case Reason::never_closed: return "the program never closed it";
    }
    return host;
}

bool FileReport::Counts::take(FileOutcome::Kind kind, const std::string& detail) {
    if (kind == FileOutcome::Kind::saved || kind == FileOutcome::Kind::printed) return true;
    if (named_others < most_named) {
        ++named_others;
        return true;
    }
    const auto entry = std::ranges::find_if(
        counted, [&](const Counted& each) { return each.kind == kind && each.detail == detail; });
    if (entry != counted.end()) ++entry->count;
    else if (counted.size() < most_reasons) counted.push_back({kind, detail, 1});
    else ++counted_otherwise;
    return false;
}

bool FileReport::add(FileOutcome::Kind kind, std::string name, std::string detail) {
    std::string key = key_of(kind, name, detail);
    if (seen_.contains(key)) return false;
    if (counts_.take(kind, detail)) {
        seen_.insert(std::move(key));
        outcomes_.push_back({kind, std::move(name), std::move(detail)});
    }
    return true;
}

bool FileReport::reached(Bound bound) {
    return !std::exchange(bounds_reached_[static_cast<std::size_t>(bound)], true);
}

std::vector<std::string> FileReport::lines(std::size_t first, std::span<const FileOutcome> open) const {
    std::vector<std::string> lines;
    for (std::size_t index = first; index < outcomes_.size(); ++index) lines.push_back(line_of(outcomes_[index]));
    // The open files' outcomes change only copies: the counts are a few lines.
    Counts counts = counts_;
    std::unordered_set<std::string> seen_open;
    for (const FileOutcome& outcome : open) {
        std::string key = key_of(outcome.kind, outcome.name, outcome.detail);
        if (seen_.contains(key) || seen_open.contains(key)) continue;
        if (counts.take(outcome.kind, outcome.detail)) {
            seen_open.insert(std::move(key));
            lines.push_back(line_of(outcome));
        }
    }
    for (const Counted& counted : counts.counted)
        lines.push_back(line_of_counted(counted.kind, counted.count, counted.detail));
    if (counts.counted_otherwise > 0)
        lines.push_back("and " + std::to_string(counts.counted_otherwise) + " more refusals, for other reasons");
    for (const Bound bound : {Bound::bytes_written, Bound::files_created}) {
        if (bounds_reached_[static_cast<std::size_t>(bound)]) lines.push_back(bound_line(bound));
    }
    return lines;
}

std::string quoted_name(std::string_view name) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "'";
    for (const char character : name) {
        if (ascii::is_printable(character)) {
            text += character;
        } else {
            const auto byte = static_cast<unsigned char>(character);
            text += {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
        }
    }
    return text + "'";
}

}  // namespace pc
