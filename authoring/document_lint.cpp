// SPDX-License-Identifier: MIT
#include "authoring/document_lint.h"

#include "authoring/markup_reading.h"
#include "document/document_block.h"
#include "image/image_builder.h"
#include "services/ascii.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace authoring {
namespace {

using line_break::cr;
using line_break::lf;
constexpr uint8_t tilde = '~';
constexpr uint8_t blink_bit = 0x80;

constexpr std::array<std::string_view, 16> colour_names = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};

constexpr uint8_t foreground(uint8_t attribute) { return attribute & 0x0F; }
constexpr uint8_t background(uint8_t attribute) { return attribute >> 4 & 0x07; }

std::string hex_pair(uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// A code as the author wrote it, for messages.
std::string written(std::span<const uint8_t> line, const MarkupForm& form) {
    return "'" + glyphs_of(std::string_view(reinterpret_cast<const char*>(line.data()) + form.place, form.length)) +
           "'";
}

// A glyph that is all ground, and so shows no colour of its own: the space and
// 0xFF, code page 437's no-break space.
bool is_blank_glyph(uint8_t character) { return character == ' ' || character == 0xFF; }

// The content of each line of a prepared text: the bytes before its CR.
std::vector<std::span<const uint8_t>> lines_of(std::span<const uint8_t> text) {
    std::vector<std::span<const uint8_t>> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != lf) continue;
        std::size_t end = at;
        if (end > start && text[end - 1] == cr) --end;
        lines.push_back(text.subspan(start, end - start));
        start = at + 1;
    }
    return lines;
}

// A place as a digit-named anchor, as a function key's search finds it.
struct AnchorPlace {
    int line;
    std::size_t place;  // of its tilde
    uint8_t name;
};

// The anchors a function key can find in a line: its search passes "~~", stops
// at the line's end, and after "~#" and a name goes on at the name itself.
void find_anchors(std::span<const uint8_t> line, int number, std::vector<AnchorPlace>& anchors) {
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != tilde || at + 1 >= line.size()) continue;
        if (line[at + 1] == tilde) {
            ++at;
        } else if (line[at + 1] == '#' && at + 2 < line.size()) {
            const uint8_t name = line[at + 2];
            if (ascii::is_digit(static_cast<char>(name))) anchors.push_back({number, at, name});
            ++at;  // the name itself is looked at next
        }
    }
}


std::string key_name(uint8_t name) { return name == '0' ? "F10" : std::string("F") + static_cast<char>(name); }

class Lint {
public:
    Lint(std::span<const uint8_t> text, const SourceText& source) : source_(source), lines_(lines_of(text)) {
        if (const auto colour = leading_colour(text)) {
            document_colour_ = *colour;
            leading_code_ = true;
        }
    }

    std::vector<Diagnostic> run() {
        uint8_t attribute = document_colour_;
        std::vector<AnchorPlace> anchors;
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            const int number = static_cast<int>(index) + 1;
            const auto line = lines_[index];
            const auto forms = read_forms(line);
            check_forms(line, number, forms);
            check_reach(line, number, forms);
            check_scrolling(line, number, forms, attribute);
            const uint8_t after = draw_row(line, attribute, 0).attribute_after;
            if (attribute == document_colour_ && after != document_colour_) check_open_colour(line, number, forms, after);
            attribute = after;
            find_anchors(line, number, anchors);
        }
        check_anchors(anchors);
        return std::move(found_);
    }

private:
    void warn(int line, std::size_t place, std::string kind, std::string message, std::vector<Diagnostic> notes = {}) {
        found_.push_back({Severity::warning, line, source_.column(line, static_cast<int>(place) + 1), std::move(kind),
                          std::move(message), std::move(notes)});
    }

    void check_forms(std::span<const uint8_t> line, int number, const std::vector<MarkupForm>& forms) {
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const MarkupForm& form = forms[i];
            if (form.kind == FormKind::dropped_tilde) {
                const std::size_t digit = form.place + 1;
                const std::string after =
                    digit + 1 < line.size() ? "before '" + glyphs_of(std::string_view(reinterpret_cast<const char*>(&line[digit + 1]), 1)) + "'" : "at the end of the line";
                warn(number, form.place, "lost-tilde",
                     "'~" + std::string(1, static_cast<char>(line[digit])) + "' " + after +
                         " is no colour code: the tilde disappears and the digit shows; write '~~' to show a tilde");
            }
            if (form.kind == FormKind::anchor && (!form.named || !ascii::is_digit(static_cast<char>(form.value)))) {
                warn(number, form.place, "anchor-name",
                     form.named ? "anchor " + written(line, form) +
                                      " cannot be reached: only the names 0 to 9 have keys (F1 to F10)"
                                : "'~#' at the end of the line names no anchor and shows nothing");
            }
            if (form.kind != FormKind::colour_code) continue;
            if (form.value & blink_bit)
                warn(number, form.place, "blink",
                     "colour code " + written(line, form) + " sets the blink bit: " + colour_description(form.value) +
                         ", blinking under DOS; screens without blinking show it on " +
                         std::string(colour_names[form.value >> 4]));
            if (foreground(form.value) == background(form.value) && shows_text_in_it(forms, i))
                warn(number, form.place, "invisible-text",
                     "colour code " + written(line, form) + " draws " + colour_description(form.value) +
                         ": the text after it cannot be seen");
        }
    }

    // Whether something other than blanks is drawn before the next colour code.
    static bool shows_text_in_it(const std::vector<MarkupForm>& forms, std::size_t code) {
        for (std::size_t i = code + 1; i < forms.size(); ++i) {
            if (forms[i].kind == FormKind::colour_code) return false;
            if (forms[i].kind == FormKind::shown && !is_blank_glyph(forms[i].value)) return true;
        }
        return false;
    }

    void check_reach(std::span<const uint8_t> line, int number, const std::vector<MarkupForm>& forms) {
        const DrawnRow widest = draw_row(line, viewer_rules::plain_attribute, viewer_rules::widest_column_offset);
        if (widest.cells.size() < viewer_rules::shown_columns) return;
        const std::size_t last = widest.cells.back().place;
        const auto beyond = std::ranges::find_if(
            forms, [last](const MarkupForm& form) { return form.kind == FormKind::shown && form.place > last; });
        if (beyond == forms.end()) return;
        warn(number, beyond->place, "long-line",
             "the sideways view never shows this line from here on: it goes " +
                 std::to_string(viewer_rules::widest_column_offset) + " bytes in (Col=" +
                 std::to_string(viewer_rules::widest_column_offset + 1).substr(1) + ") and shows " +
                 std::to_string(viewer_rules::shown_columns) + " characters from there");
    }

    // A sideways view skips the codes in the bytes it passes and may cut one
    // into text. When the line leaves its starting colour behind it at the left
    // edge, but not in some other view, the lines below change colour with the
    // view. (A line that leaves a colour open is open-colour's.)
    void check_scrolling(std::span<const uint8_t> line, int number, const std::vector<MarkupForm>& forms,
                         uint8_t start) {
        std::map<std::size_t, const MarkupForm*> inside_code;  // the bytes of each code after its tilde
        for (const MarkupForm& form : forms) {
            if (form.kind == FormKind::colour_code || form.kind == FormKind::anchor)
                for (std::size_t at = form.place + 1; at < form.place + form.length; ++at) inside_code[at] = &form;
        }
        const bool closed_at_edge = draw_row(line, start, 0).attribute_after == start;
        bool colour_said = false;
        std::vector<const MarkupForm*> cut_said;
        for (std::size_t offset = viewer_rules::sideways_step; offset <= viewer_rules::widest_column_offset;
             offset += viewer_rules::sideways_step) {
            const DrawnRow row = draw_row(line, start, offset);
            const std::string view = "when the view is scrolled " + std::to_string(offset) + " columns right (Col=" +
                                     col_digits(offset) + ")";
            for (const DrawnCell& cell : row.cells) {
                const auto cut = inside_code.find(cell.place);
                if (cut == inside_code.end() || std::ranges::find(cut_said, cut->second) != cut_said.end()) continue;
                cut_said.push_back(cut->second);
                warn(number, cut->second->place, "cut-code",
                     "the code " + written(line, *cut->second) + " is cut " + view + ": the rest of it shows as text");
            }
            if (colour_said || !closed_at_edge || row.attribute_after == start) continue;
            colour_said = true;
            const MarkupForm& code = *row.last_code;  // the colour changed, so a code was read
            warn(number, code.place, "scroll-colour",
                 "colour code " + written(line, code) + " is read only " + view +
                     ", and the lines below then start in " + colour_description(row.attribute_after) +
                     ", not in " + colour_description(start) + " as at the left edge");
        }
    }

    static std::string col_digits(std::size_t offset) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03zu", (offset + 1) % 1000);
        return digits;
    }

    void check_open_colour(std::span<const uint8_t> line, int number, const std::vector<MarkupForm>& forms,
                           uint8_t after) {
        // A code is read while fewer than 80 characters have been shown before it.
        const MarkupForm* last_read = nullptr;
        const MarkupForm* last_written = nullptr;
        std::size_t shown = 0;
        for (const MarkupForm& form : forms) {
            if (form.kind == FormKind::shown) ++shown;
            if (form.kind != FormKind::colour_code) continue;
            last_written = &form;
            if (shown < viewer_rules::shown_columns) last_read = &form;
        }
        std::vector<Diagnostic> notes;
        if (!leading_code_)
            notes.push_back({Severity::note, 0, 0, "",
                             "the document's colour is " + colour_description(document_colour_) +
                                 ", as the text does not open with a colour code",
                             {}});
        if (last_written != last_read && last_written->value == document_colour_) {
            warn(number, last_written->place, "open-colour",
                 "colour code " + written(line, *last_written) + " comes after the " +
                     std::to_string(viewer_rules::shown_columns) +
                     "th character shown and is not read: the lines below stay in " + colour_description(after),
                 std::move(notes));
            return;
        }
        warn(number, last_read->place, "open-colour",
             "the colour set here, " + colour_description(after) +
                 ", stays in force after the line: the lines below show in it only when drawn after this one; "
                 "close it on the line with '~" + hex_pair(document_colour_) + "'",
             std::move(notes));
    }

    void check_anchors(const std::vector<AnchorPlace>& anchors) {
        std::map<uint8_t, const AnchorPlace*> first;
        for (const AnchorPlace& anchor : anchors) {
            const std::string code = "'~#" + std::string(1, static_cast<char>(anchor.name)) + "'";
            if (anchor.place > 0)
                warn(anchor.line, anchor.place, "anchor-place",
                     "anchor " + code + " stands " + std::to_string(anchor.place) + " bytes into its line: " +
                         key_name(anchor.name) + " shows the page from that byte on, as if scrolled sideways; put "
                         "it first on its line");
            const auto [earlier, fresh] = first.try_emplace(anchor.name, &anchor);
            if (fresh) continue;
            const AnchorPlace& original = *earlier->second;
            warn(anchor.line, anchor.place, "duplicate-anchor",
                 "a second anchor " + code + ": " + key_name(anchor.name) + " goes to the next one after the view, so "
                 "which of them it shows depends on where the reader is",
                 {{Severity::note, original.line, source_.column(original.line, static_cast<int>(original.place) + 1),
                   "", "the first anchor " + code + " is here", {}}});
        }
    }

    const SourceText& source_;
    std::vector<std::span<const uint8_t>> lines_;
    uint8_t document_colour_ = viewer_rules::plain_attribute;
    bool leading_code_ = false;
    std::vector<Diagnostic> found_;
};

std::string thousands(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::optional<Diagnostic> room_diagnostic(std::span<const uint8_t> text, const LintOptions& options) {
    const image::DocumentRoom room = image::document_room(options.viewer_size, text);
    if (room.needed > room.room) return std::nullopt;  // an error of the builder's
    const std::size_t free = room.room - room.needed;
    const std::size_t percent = free * 100 / room.room;
    const std::string message = "the text and its line table take " + thousands(room.needed) + " of the " +
                                thousands(room.room) + " bytes the 64 KB segment leaves them; " + thousands(free) +
                                " bytes (" + std::to_string(percent) + " %) are free";
    if (free * 100 < room.room * room_warning_percent) return Diagnostic{Severity::warning, 0, 0, "size", message, {}};
    if (options.room_note) return Diagnostic{Severity::note, 0, 0, "", message, {}};
    return std::nullopt;
}

}  // namespace

std::string colour_description(uint8_t attribute) {
    return std::string(colour_names[foreground(attribute)]) + " on " + std::string(colour_names[background(attribute)]);
}

std::vector<Diagnostic> lint_document(std::span<const uint8_t> text, const SourceText& source,
                                      const LintOptions& options) {
    std::vector<Diagnostic> found = Lint(text, source).run();
    if (auto room = room_diagnostic(text, options)) found.push_back(std::move(*room));
    return found;
}

}  // namespace authoring
