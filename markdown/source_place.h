// SPDX-License-Identifier: MIT
// A place in the Markdown file as the reading's stages name it, and what they
// find there; the reader turns the byte column into the characters an editor
// counts when it reports them.
#pragma once

#include "authoring/diagnostic.h"

#include <cstddef>
#include <string>

namespace markdown {

struct SourcePlace {
    int line = 1;         // from 1
    int byte_column = 1;  // from 1, in bytes of the line
};

struct Finding {
    SourcePlace place;
    authoring::Severity severity = authoring::Severity::warning;
    std::string kind;  // a warning's, as -W names it
    std::string message;
};

// The warning kinds the reading gives.
inline constexpr const char* html_kind = "html";
inline constexpr const char* nesting_kind = "nesting";
inline constexpr const char* input_limit_kind = "input-limit";
inline constexpr const char* section_link_kind = "section-link";

// Containers deeper than this are laid out flat: on 80 columns no reader
// can follow more, and no stage of the reading recurses past it.
inline constexpr int deepest_nesting = 32;

// A table of more cells than this is more than a document can hold.
inline constexpr std::size_t most_table_cells = 100000;

inline std::string nesting_message() {
    return "containers nested deeper than " + std::to_string(deepest_nesting) + " levels: the deeper ones are laid out flat";
}

}  // namespace markdown
