// SPDX-License-Identifier: MIT
// One finding about a document, placed as the author's editor shows the file.
#pragma once

#include <string>
#include <vector>

namespace authoring {

enum class Severity { note, warning, error };

struct Diagnostic {
    Severity severity = Severity::error;
    int line = 0;        // from 1; 0 when it belongs to the document as a whole
    int column = 0;      // from 1, in characters; 0 with no column
    std::string kind;    // a warning's name, as -Wno-NAME takes it; empty for errors and notes
    std::string message;
    std::vector<Diagnostic> notes;  // said right after it
};

}  // namespace authoring
