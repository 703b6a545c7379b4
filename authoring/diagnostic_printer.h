// SPDX-License-Identifier: MIT
// Diagnostics printed as compilers print them: "FILE:LINE:COL: error: ...",
// then the line quoted with its number and a caret under the column.
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"

#include <ostream>
#include <string>
#include <vector>

namespace authoring {

// Past this many errors the rest are only counted.
constexpr int shown_error_limit = 50;
// Past this many warnings of one kind the rest of that kind are only counted,
// so that a flood of one kind hides no other.
constexpr int shown_warnings_of_a_kind = 20;
// The columns a quoted line may take where the terminal does not say: a
// longer line is cut around its caret, with a mark where it was cut.
constexpr int unknown_terminal_width = 100;

class DiagnosticPrinter {
public:
    // source quotes the lines; without it only the first line of each is
    // printed. width: the columns of the terminal the quotes go to.
    DiagnosticPrinter(std::ostream& out, std::string file, const SourceText* source, bool colour,
                      int width = unknown_terminal_width);

    void print(const Diagnostic& diagnostic);
    // Says how many errors, and how many warnings of each kind, went unshown.
    void finish();

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    struct UnshownKind {
        std::string kind;
        int shown = 0;
        int unshown = 0;
    };

    bool shown(const Diagnostic& diagnostic);
    void print_one(const Diagnostic& diagnostic);
    void quote(int line, int column);
    void say_unshown(int count, std::string_view what);
    std::string painted(std::string_view text, std::string_view colour) const;

    std::ostream& out_;
    std::string file_;
    const SourceText* source_;
    bool colour_;
    int width_;
    int errors_ = 0;
    int warnings_ = 0;
    int unshown_errors_ = 0;
    std::vector<UnshownKind> warning_kinds_;  // in the order they first came
};

// "2 warnings, 0 errors".
std::string diagnostic_summary(int warnings, int errors);

}  // namespace authoring
