// SPDX-License-Identifier: MIT
#include "platform/pc/dos_files_report.h"

#include "services/ascii.h"

#include <algorithm>

namespace pc {
namespace {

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

}  // namespace

bool FileReport::add(FileOutcome::Kind kind, std::string name, std::string detail) {
    std::string key = std::to_string(static_cast<int>(kind)) + '\0' + name + '\0' + detail;
    if (seen_.contains(key)) return false;
    const bool always_named = kind == FileOutcome::Kind::saved || kind == FileOutcome::Kind::printed;
    if (always_named || named_others_ < most_named) {
        if (!always_named) ++named_others_;
        seen_.insert(std::move(key));
        outcomes_.push_back({kind, std::move(name), std::move(detail)});
        return true;
    }
    const auto counted = std::ranges::find_if(
        counted_, [&](const Counted& entry) { return entry.kind == kind && entry.detail == detail; });
    if (counted != counted_.end()) ++counted->count;
    else if (counted_.size() < most_reasons) counted_.push_back({kind, std::move(detail), 1});
    else ++counted_otherwise_;
    return true;
}

std::vector<std::string> FileReport::lines() const {
    std::vector<std::string> lines;
    for (const FileOutcome& outcome : outcomes_) lines.push_back(line_of(outcome));
    for (const Counted& counted : counted_) lines.push_back(line_of_counted(counted.kind, counted.count, counted.detail));
    if (counted_otherwise_ > 0)
        lines.push_back("and " + std::to_string(counted_otherwise_) + " more refusals, for other reasons");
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
