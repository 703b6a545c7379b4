// SPDX-License-Identifier: MIT
// The YAML front matter that opens many Markdown files ("---", then lines of
// "key: value", then "---" or "..."): its title and description are the
// document's, and the lines themselves are never shown as text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace markdown {

// A value of the front matter, in UTF-8, with where it starts in the file.
struct FrontMatterValue {
    std::string text;
    int line = 0;    // from 1
    int column = 0;  // from 1, in characters
};

struct FrontMatter {
    std::optional<FrontMatterValue> title;
    std::optional<FrontMatterValue> description;
    // The file with every line of the front matter left empty, so that the
    // Markdown reader sees none of it and every later line keeps its number.
    std::vector<uint8_t> blanked;
    int lines = 0;  // the lines it takes, its fences' included; 0 for none
};

// A file without front matter is given back as it is.
FrontMatter front_matter(std::span<const uint8_t> file);

}  // namespace markdown
