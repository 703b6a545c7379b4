// SPDX-License-Identifier: MIT
#include "platform/pc/dos_files_report.h"

#include <algorithm>

namespace pc {
namespace {

constexpr unsigned char first_printable = 0x20;
constexpr unsigned char last_printable = 0x7E;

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

}  // namespace

void FileReport::add(FileOutcome::Kind kind, std::string name, std::string detail) {
    FileOutcome outcome{kind, std::move(name), std::move(detail)};
    if (std::ranges::find(outcomes_, outcome) != outcomes_.end()) return;
    if (outcomes_.size() < most_outcomes) outcomes_.push_back(std::move(outcome));
    else ++unlisted_;
}

std::vector<std::string> FileReport::lines() const {
    std::vector<std::string> lines;
    for (const FileOutcome& outcome : outcomes_) lines.push_back(line_of(outcome));
    if (unlisted_ > 0) lines.push_back("and " + std::to_string(unlisted_) + " more files or names, or outcomes of them");
    return lines;
}

std::string quoted_name(std::string_view name) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "'";
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= first_printable && byte <= last_printable) {
            text += character;
        } else {
            text += {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
        }
    }
    return text + "'";
}

}  // namespace pc
