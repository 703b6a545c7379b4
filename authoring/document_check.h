// SPDX-License-Identifier: MIT
// A document's file checked as build and check see it: read in its encoding,
// its bytes checked as the builder takes them, its size, and the lint; every
// finding placed as the author's editor shows the file, in the file's order.
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"
#include "authoring/warning_options.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace authoring {

struct CheckOptions {
    ReadingOptions reading;
    WarningOptions warnings;
    bool room_note = false;  // say how much room is left even when there is enough
};

struct DocumentCheck {
    SourceText source;
    std::vector<uint8_t> text;            // the text for the builder; sound only without errors
    std::vector<Diagnostic> diagnostics;  // the warning options applied

    bool has_errors() const;
};

// viewer_size is the viewer area's bytes, which decide the room for the text.
DocumentCheck check_document(std::span<const uint8_t> file, const CheckOptions& options, std::size_t viewer_size);

}  // namespace authoring
