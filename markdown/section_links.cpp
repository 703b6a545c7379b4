// SPDX-License-Identifier: MIT
#include "markdown/section_links.h"

#include "services/ascii.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <charconv>

namespace markdown {
namespace {

constexpr uint8_t delete_byte = 0x7F;

// Letters, marks, digits and connectors such as "_" stay in GitHub's names.
constexpr uint32_t kept_categories = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK | U_GC_PC_MASK;

std::u16string utf16_of(std::string_view utf8) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8Lenient(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &error);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    error = U_ZERO_ERROR;
    u_strFromUTF8Lenient(out.data(), length, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()), &error);
    return U_SUCCESS(error) ? out : std::u16string();
}

std::string utf8_of(std::u16string_view utf16) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, utf16.data(), static_cast<int32_t>(utf16.size()), &error);
    std::string out(static_cast<std::size_t>(length), '\0');
    error = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, nullptr, utf16.data(), static_cast<int32_t>(utf16.size()), &error);
    return U_SUCCESS(error) ? out : std::string();
}

std::u16string lowered(std::u16string_view text) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_strToLower(nullptr, 0, text.data(), static_cast<int32_t>(text.size()), "", &error);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    error = U_ZERO_ERROR;
    u_strToLower(out.data(), length, text.data(), static_cast<int32_t>(text.size()), "", &error);
    return U_SUCCESS(error) ? out : std::u16string(text);
}

void name_links(Runs& runs, const SectionTargets& targets, const TargetOf& target_of) {
    for (Run& run : runs) {
        if (run.style != Style::section_link) continue;
        const std::optional<std::size_t> heading = targets.heading_of(run.text);
        if (!heading) {  // a place before every heading, or none: the link's text alone
            run = {Style::plain, "", false, false};
            continue;
        }
        const LinkTarget target = target_of(*heading);
        const std::string named =
            run.self_named || *heading == document_start ? "" : " \"" + targets.heading_text(*heading) + "\"";
        if (target.home) {
            run = {Style::key, " (Home)", false, false};
        } else if (target.anchor && target.volume.empty()) {
            run = {Style::key, " (" + key_name(*target.anchor) + ")", false, false};
        } else if (target.volume.empty()) {
            run = {Style::plain, named, false, false};
        } else {
            run = {Style::key, named + " (" + target.volume + ")", false, false};
        }
    }
}

// Each run of the block and of the blocks in it.
template <typename BlockType, typename Visit>
bool any_runs(BlockType& block, const Visit& visit) {
    if (visit(block.runs)) return true;
    for (auto& row : block.table.rows)
        for (auto& cell : row)
            if (visit(cell)) return true;
    return std::ranges::any_of(block.children, [&](auto& child) { return any_runs(child, visit); });
}

}  // namespace

std::string lowered(std::string_view name) { return utf8_of(lowered(utf16_of(name))); }

std::string key_name(uint8_t anchor) { return anchor == '0' ? "F10" : std::string("F") + static_cast<char>(anchor); }

std::string section_name(std::string_view text) {
    const std::u16string lower = lowered(utf16_of(text));
    std::u16string name;
    for (int32_t at = 0; at < static_cast<int32_t>(lower.size());) {
        UChar32 character = 0;
        const int32_t start = at;
        U16_NEXT(lower.data(), at, static_cast<int32_t>(lower.size()), character);
        if (character == ' ') {
            name += u'-';
        } else if (character == '-' || (U_GET_GC_MASK(character) & kept_categories) != 0) {
            name.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(at - start));
        }
    }
    return utf8_of(name);
}

std::string SectionNames::next(std::string_view heading_text) { return unique(section_name(heading_text)); }

std::string SectionNames::unique(std::string name) {
    std::string given = name;
    while (occurrences_.contains(given)) given = name + "-" + std::to_string(++occurrences_[name]);
    occurrences_.emplace(given, 0);
    return given;
}

std::string fragment_name(std::string_view fragment) {
    std::string out;
    for (std::size_t at = 0; at < fragment.size(); ++at) {
        unsigned value = 0;
        // Only printable bytes: a line end or a control byte is no part of a name.
        if (fragment[at] == '%' && at + 2 < fragment.size() &&
            std::from_chars(fragment.data() + at + 1, fragment.data() + at + 3, value, 16).ptr ==
                fragment.data() + at + 3 &&
            value >= ascii::first_printable && value != delete_byte) {
            out += static_cast<char>(value);
            at += 2;
        } else {
            out += fragment[at];
        }
    }
    return out;
}

SectionTargets::SectionTargets(const std::vector<Block>& blocks) {
    std::optional<std::size_t> section;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const Block& block = blocks[index];
        if (block.kind == BlockKind::heading) {
            section = index;
            texts_.emplace(index, plain_text(block.runs));
        }
        for (const std::string& name : block.names) headings_.add(name, section);
    }
}

const std::optional<std::size_t>* SectionTargets::found(std::string_view name) const {
    static const std::optional<std::size_t> start = document_start;
    return headings_.find(name, start);
}

bool SectionTargets::defines(std::string_view name) const { return found(name) != nullptr; }

std::optional<std::size_t> SectionTargets::heading_of(std::string_view name) const {
    const std::optional<std::size_t>* heading = found(name);
    return heading ? *heading : std::nullopt;
}

const std::string& SectionTargets::heading_text(std::size_t heading) const { return texts_.at(heading); }

void name_section_links(Block& block, const SectionTargets& targets, const TargetOf& target_of) {
    any_runs(block, [&](Runs& runs) {
        name_links(runs, targets, target_of);
        return false;
    });
}

bool holds_section_links(const Block& block) {
    return any_runs(block, [](const Runs& runs) {
        return std::ranges::any_of(runs, [](const Run& run) { return run.style == Style::section_link; });
    });
}

}  // namespace markdown
