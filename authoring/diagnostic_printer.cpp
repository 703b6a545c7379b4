// SPDX-License-Identifier: MIT
#include "authoring/diagnostic_printer.h"

#include "services/ascii.h"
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
    if (character < ascii::first_printable) return control_pictures + character;
    if (character == delete_character) return control_pictures + 0x21;
    return character;
}

std::string plural(int count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// However narrow the terminal, a quote keeps this much of its line.
constexpr int narrowest_excerpt = 20;
constexpr char32_t cut_mark = U'\u2026';  // an ellipsis, one column

// The characters [first, last) of a line that a quote of room columns shows,
// around the one the caret stands under (at index caret; size() for the end of
// the line), with a mark on each side that was cut. About half the room goes
// before the caret.
struct Excerpt {
    std::size_t first;
    std::size_t last;
    bool cut_before() const { return first > 0; }
};

Excerpt excerpt_of(const std::vector<int>& widths, std::size_t caret, int room) {
    const std::size_t count = widths.size();
    Excerpt excerpt{caret, std::min(caret + 1, count)};
    int used = caret < count ? widths[caret] : 1;
    int before = 0;
    const auto marks = [&](std::size_t first, std::size_t last) { return (first > 0 ? 1 : 0) + (last < count ? 1 : 0); };
    const auto grow_before = [&](int most_before) {
        while (excerpt.first > 0 && before + widths[excerpt.first - 1] <= most_before &&
               used + widths[excerpt.first - 1] + marks(excerpt.first - 1, excerpt.last) <= room) {
            used += widths[--excerpt.first];
            before += widths[excerpt.first];
        }
    };
    grow_before(room / 2);
    while (excerpt.last < count && used + widths[excerpt.last] + marks(excerpt.first, excerpt.last + 1) <= room)
        used += widths[excerpt.last++];
    grow_before(room);  // what the end of the line left over
    return excerpt;
}

}  // namespace

DiagnosticPrinter::DiagnosticPrinter(std::ostream& out, std::string file, const SourceText* source, bool colour,
                                     int width)
    : out_(out), file_(std::move(file)), source_(source), colour_(colour), width_(width) {}

std::string DiagnosticPrinter::painted(std::string_view text, std::string_view colour) const {
    if (!colour_) return std::string(text);
    return "\33[" + std::string(colour) + "m\33[K" + std::string(text) + "\33[m\33[K";
}

void DiagnosticPrinter::print(const Diagnostic& diagnostic) {
    if (!shown(diagnostic)) return;
    print_one(diagnostic);
    for (const Diagnostic& note : diagnostic.notes) print_one(note);
}

// Counts the diagnostic, and tells whether it is shown or only counted.
bool DiagnosticPrinter::shown(const Diagnostic& diagnostic) {
    const bool error = diagnostic.severity == Severity::error;
    if (error) ++errors_;
    if (diagnostic.severity == Severity::warning) ++warnings_;
    if (errors_ - unshown_errors_ - (error ? 1 : 0) >= shown_error_limit) {  // the limit reached, nothing more shows
        if (error) ++unshown_errors_;
        return false;
    }
    if (diagnostic.severity != Severity::warning) return true;
    auto kind = std::ranges::find(warning_kinds_, diagnostic.kind, &UnshownKind::kind);
    if (kind == warning_kinds_.end()) kind = warning_kinds_.insert(kind, {diagnostic.kind});
    if (kind->shown == shown_warnings_of_a_kind) {
        ++kind->unshown;
        return false;
    }
    ++kind->shown;
    return true;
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
    const std::size_t margin = std::max<std::size_t>(line_number_width, number.size());
    std::vector<int> widths;
    for (const char32_t character : characters) widths.push_back(text::display_width(visible(character)));
    const std::size_t caret = column > 0 ? std::min<std::size_t>(static_cast<std::size_t>(column - 1), characters.size())
                                         : 0;
    const int room = std::max(narrowest_excerpt, width_ - static_cast<int>(margin) - 4);
    const Excerpt excerpt = excerpt_of(widths, caret, room);

    std::string text;
    if (excerpt.cut_before()) text::append_utf8(text, cut_mark);
    for (std::size_t i = excerpt.first; i < excerpt.last; ++i) text::append_utf8(text, visible(characters[i]));
    if (excerpt.last < characters.size()) text::append_utf8(text, cut_mark);
    out_ << std::string(margin - number.size() + 1, ' ') << number << " | " << text << '\n';
    if (column <= 0) return;
    int offset = excerpt.cut_before() ? 1 : 0;
    for (std::size_t i = excerpt.first; i < caret; ++i) offset += widths[i];
    out_ << std::string(margin + 1, ' ') << " | " << std::string(static_cast<std::size_t>(offset), ' ')
         << painted("^", caret_colour) << '\n';
}

void DiagnosticPrinter::say_unshown(int count, std::string_view what) {
    out_ << painted(file_ + ":", locus_colour) << ' ' << painted("note:", note_colour) << ' ' << std::to_string(count)
         << " more " << what << (count == 1 ? "" : "s") << '\n';
}

void DiagnosticPrinter::finish() {
    for (const UnshownKind& kind : warning_kinds_) {
        if (kind.unshown > 0)
            say_unshown(kind.unshown, kind.kind.empty() ? "warning" : "[-W" + kind.kind + "] warning");
    }
    if (unshown_errors_ > 0) say_unshown(unshown_errors_, "error");
}

std::string diagnostic_summary(int warnings, int errors) {
    return plural(warnings, "warning") + ", " + plural(errors, "error");
}

}  // namespace authoring
