// SPDX-License-Identifier: MIT
// The warnings of check and build: markup that will not look as its author
// means, worked out from how the viewer reads it (markup_reading.h).
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace authoring {

// A document with less than this share of its room left is warned of.
constexpr int room_warning_percent = 5;

struct LintOptions {
    std::size_t viewer_size = 0;  // the viewer area's bytes, for the room left
    bool room_note = false;       // say how much room is left even when there is enough
};

// The warnings and notes for a prepared text (CR LF line ends), placed in the
// author's file through source.
std::vector<Diagnostic> lint_document(std::span<const uint8_t> text, const SourceText& source,
                                      const LintOptions& options);

// "yellow on blue", the colours of a PC text attribute under DOS.
std::string colour_description(uint8_t attribute);

}  // namespace authoring
