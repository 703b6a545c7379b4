#include "authoring/diagnostic_printer.h"

#include "text/character_names.h"
#include "text/utf8.h"

#include <algorithm>

namespace authoring {
namespace {

// The colours gcc gives each part of a diagnostic, as SGR parameters.
constexpr std::string_view locus_colour = "01";
constexpr std::string_view error_colour = "01;31";
constexpr std::string_view warning_colour = "01;35";
constexpr std::string_view note_colour = "01;36";
constexpr std::string_view caret_colour = "01;32";

constexpr int line_number_width = 4;  // after one space; wider numbers take what they need

constexpr char32_t first_printable = 0x20;
constexpr char32_t delete_character = 0x7F;
constexpr char32_t control_pictures = 0x2400;  // U+2400 to U+241F picture the controls, U+2421 DEL

std::string_view severity_name(Severity severity) {
    switch (severity) {
    case Severity::note: return "note";
    case Severity::warning: return "warning";
    case Severity::error: break;
    }
    return "error";
}

std::string_view severity_colour(Severity severity) {
    switch (severity) {
    case Severity::note: return note_colour;
    case Severity::warning: return warning_colour;
    case Severity::error: break;
    }
    return error_colour;
}

// A control character shows as its picture, so that the quoted line keeps one
// column for it and the author sees what is there.
char32_t visible(char32_t character) {
    if (character < first_printable) return control_pictures + character;
    if (character == delete_character) return control_pictures + 0x21;
    return character;
}

std::string plural(int count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

}  // namespace

DiagnosticPrinter::DiagnosticPrinter(std::ostream& out, std::string file, const SourceText* source, bool colour)
    : out_(out), file_(std::move(file)), source_(source), colour_(colour) {}

std::string DiagnosticPrinter::painted(std::string_view text, std::string_view colour) const {
    if (!colour_) return std::string(text);
    return "\33[" + std::string(colour) + "m\33[K" + std::string(text) + "\33[m\33[K";
}

void DiagnosticPrinter::print(const Diagnostic& diagnostic) {
    const bool error = diagnostic.severity == Severity::error;
    if (error) ++errors_;
    if (diagnostic.severity == Severity::warning) ++warnings_;
    if (errors_ - unshown_errors_ - (error ? 1 : 0) >= shown_error_limit) {  // the limit reached, nothing more shows
        if (error) ++unshown_errors_;
        return;
    }
    print_one(diagnostic);
    for (const Diagnostic& note : diagnostic.notes) print_one(note);
}

void DiagnosticPrinter::print_one(const Diagnostic& diagnostic) {
    std::string locus = file_ + ":";
    if (diagnostic.line > 0) locus += std::to_string(diagnostic.line) + ":";
    if (diagnostic.line > 0 && diagnostic.column > 0) locus += std::to_string(diagnostic.column) + ":";
    const std::string_view colour = severity_colour(diagnostic.severity);
    out_ << painted(locus, locus_colour) << ' ' << painted(std::string(severity_name(diagnostic.severity)) + ":", colour)
         << ' ' << diagnostic.message;
    if (!diagnostic.kind.empty()) {
        const std::string flag = diagnostic.severity == Severity::error ? "-Werror=" + diagnostic.kind : "-W" + diagnostic.kind;
        out_ << " [" << painted(flag, colour) << ']';
    }
    out_ << '\n';
    if (source_ && diagnostic.line > 0 && diagnostic.line <= source_->line_count())
        quote(diagnostic.line, diagnostic.column);
}

void DiagnosticPrinter::quote(int line, int column) {
    const std::u32string_view characters = source_->line(line);
    const std::string number = std::to_string(line);
    const std::size_t width = std::max<std::size_t>(line_number_width, number.size());
    std::string text;
    for (const char32_t character : characters) text::append_utf8(text, visible(character));
    out_ << std::string(width - number.size() + 1, ' ') << number << " | " << text << '\n';
    if (column <= 0) return;
    int offset = 0;
    const auto before = std::min<std::size_t>(static_cast<std::size_t>(column - 1), characters.size());
    for (std::size_t i = 0; i < before; ++i) offset += text::display_width(visible(characters[i]));
    out_ << std::string(width + 1, ' ') << " | " << std::string(static_cast<std::size_t>(offset), ' ')
         << painted("^", caret_colour) << '\n';
}

void DiagnosticPrinter::finish() {
    if (unshown_errors_ == 0) return;
    out_ << painted(file_ + ":", locus_colour) << ' ' << painted("note:", note_colour) << ' '
         << std::to_string(unshown_errors_) << " more error" << (unshown_errors_ == 1 ? "" : "s") << '\n';
}

std::string diagnostic_summary(int warnings, int errors) {
    return plural(warnings, "warning") + ", " + plural(errors, "error");
}

}  // namespace authoring
