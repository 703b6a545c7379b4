// Diagnostics printed as compilers print them: "FILE:LINE:COL: error: ...",
// then the line quoted with its number and a caret under the column.
#pragma once

#include "authoring/diagnostic.h"
#include "authoring/document_encoding.h"

#include <ostream>
#include <string>

namespace authoring {

// Past this many errors the rest are only counted.
constexpr int shown_error_limit = 50;

class DiagnosticPrinter {
public:
    // source quotes the lines; without it only the first line of each is printed.
    DiagnosticPrinter(std::ostream& out, std::string file, const SourceText* source, bool colour);

    void print(const Diagnostic& diagnostic);
    // Says how many errors went unshown, if any.
    void finish();

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    void print_one(const Diagnostic& diagnostic);
    void quote(int line, int column);
    std::string painted(std::string_view text, std::string_view colour) const;

    std::ostream& out_;
    std::string file_;
    const SourceText* source_;
    bool colour_;
    int errors_ = 0;
    int warnings_ = 0;
    int unshown_errors_ = 0;
};

// "2 warnings, 0 errors".
std::string diagnostic_summary(int warnings, int errors);

}  // namespace authoring
