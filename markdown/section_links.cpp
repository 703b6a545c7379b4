// SPDX-License-Identifier: MIT
#include "markdown/section_links.h"

#include "services/ascii.h"

#include <map>

namespace markdown {
namespace {

constexpr uint8_t first_non_ascii = 0x80;

bool kept_in_names(char character) {
    const auto byte = static_cast<uint8_t>(character);
    return ascii::is_lower(character) || (character >= '0' && character <= '9') || character == '-' ||
           character == '_' || byte >= first_non_ascii;
}

using Keys = std::map<std::string, std::string, std::less<>>;

void name_links(Runs& runs, const Keys& keys) {
    for (Run& run : runs) {
        if (run.style != Style::section_link) continue;
        auto found = keys.find(run.text);
        if (found == keys.end()) {
            std::string lowered;
            for (const char character : run.text) lowered += ascii::lower(character);
            found = keys.find(lowered);
        }
        run = found != keys.end() ? Run{Style::key, "(" + found->second + ")", false, false}
                                  : Run{Style::address, "#" + run.text, false, true};
    }
}

void name_links(std::vector<Block>& blocks, const Keys& keys) {
    for (Block& block : blocks) {
        name_links(block.runs, keys);
        for (auto& row : block.table.rows)
            for (Runs& cell : row) name_links(cell, keys);
        name_links(block.children, keys);
    }
}

}  // namespace

std::string key_name(uint8_t anchor) { return anchor == '0' ? "F10" : std::string("F") + static_cast<char>(anchor); }

std::string section_name(std::string_view text) {
    std::string name;
    for (const char character : text) {
        const char lowered = ascii::lower(character);
        if (lowered == ' ') {
            name += '-';
        } else if (kept_in_names(lowered)) {
            name += lowered;
        }
    }
    return name;
}

void name_section_links(std::vector<Block>& blocks, const std::vector<std::optional<uint8_t>>& anchors) {
    Keys keys;
    std::map<std::string, int> seen;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const Block& block = blocks[index];
        if (block.kind != BlockKind::heading) continue;
        std::string name = section_name(plain_text(block.runs));
        const int before = seen[name]++;
        if (before > 0) name += "-" + std::to_string(before);
        if (!anchors[index]) continue;
        const std::string key = key_name(*anchors[index]);
        keys.emplace(name, key);
        for (const std::string& other : block.names) keys.emplace(other, key);
    }
    name_links(blocks, keys);
}

}  // namespace markdown
