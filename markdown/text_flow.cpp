// SPDX-License-Identifier: MIT
#include "markdown/text_flow.h"

#include "authoring/markup_reading.h"
#include "services/ascii.h"

#include <algorithm>
#include <cstdint>

namespace markdown {
namespace {

constexpr uint8_t cut_mark = 0xAF;  // », at the end of each part of a word cut to the width
// The longest word kept whole: with the line's indent it stays within the
// columns the viewer scrolls to.
constexpr std::size_t longest_whole_word = authoring::viewer_rules::widest_column_offset;

// Words and the breaks between them, in the order of the text.
struct Piece {
    enum Kind { word, space, line_break } kind;
    ScreenLine cells;
};

std::vector<Piece> pieces_of(const Runs& runs, const Theme& theme, std::optional<uint8_t> colour) {
    std::vector<Piece> pieces;
    for (const Run& run : runs) {
        if (run.line_break) {
            pieces.push_back({Piece::line_break, {}});
            continue;
        }
        const uint8_t attribute = colour.value_or(style_attribute(theme, run.style));
        // An image's name in brackets is one word: "[build status]" never splits over two lines.
        const bool breakable = run.style != Style::image;
        for (const char character : run.text) {
            const Piece::Kind kind = breakable && ascii::is_blank(character) ? Piece::space : Piece::word;
            if (pieces.empty() || pieces.back().kind != kind) {
                pieces.push_back({kind, {}});
            } else if (kind == Piece::space) {
                continue;  // spaces in a row show as one
            }
            pieces.back().cells.put(static_cast<uint8_t>(ascii::is_blank(character) ? blank : character), 1, attribute);
        }
    }
    return pieces;
}

class LineFiller {
public:
    LineFiller(std::size_t width, Cell mark, LongWords long_words)
        : width_(std::max<std::size_t>(width, 1)),
          cut_at_(long_words == LongWords::cut ? width_ : std::max(width_, longest_whole_word)),
          mark_(mark) {}

    void word(const ScreenLine& word) {
        std::size_t from = 0;
        const std::size_t length = word.width();
        if (!line_.cells.empty() && line_.width() + space_.width() + length > width_) end_line();
        if (!line_.cells.empty()) line_.put(space_);
        space_ = {};
        while (length - from > cut_at_ - line_.width()) {  // a word longer than it may be, cut with a mark
            const bool marked = cut_at_ - line_.width() > 1;
            const std::size_t part = cut_at_ - line_.width() - (marked ? 1 : 0);
            line_.cells.insert(line_.cells.end(), word.cells.begin() + static_cast<std::ptrdiff_t>(from),
                               word.cells.begin() + static_cast<std::ptrdiff_t>(from + part));
            if (marked) line_.cells.push_back(mark_);
            from += part;
            end_line();
        }
        line_.cells.insert(line_.cells.end(), word.cells.begin() + static_cast<std::ptrdiff_t>(from), word.cells.end());
    }

    void space(const ScreenLine& space) {
        if (!line_.cells.empty()) space_ = space;
    }

    void line_break() { end_line(); }

    ScreenLines finish() {
        if (!line_.cells.empty()) end_line();
        return std::move(lines_);
    }

private:
    void end_line() {
        lines_.push_back(std::move(line_));
        line_ = {};
        space_ = {};
    }

    std::size_t width_;
    std::size_t cut_at_;  // the width past which a word is cut
    Cell mark_;
    ScreenLine line_;
    ScreenLine space_;
    ScreenLines lines_;
};

}  // namespace

ScreenLines flowed(const Runs& runs, const Theme& theme, std::size_t width, std::optional<uint8_t> colour,
                   LongWords long_words) {
    LineFiller filler(width, {cut_mark, theme.lines}, long_words);
    for (const Piece& piece : pieces_of(runs, theme, colour)) {
        switch (piece.kind) {
        case Piece::word: filler.word(piece.cells); break;
        case Piece::space: filler.space(piece.cells); break;
        case Piece::line_break: filler.line_break(); break;
        }
    }
    return filler.finish();
}

std::size_t widest_word(const Runs& runs) {
    std::size_t widest = 0;
    for (const Piece& piece : pieces_of(runs, default_theme(), std::nullopt))
        if (piece.kind == Piece::word) widest = std::max(widest, piece.cells.width());
    return widest;
}

std::size_t natural_width(const Runs& runs) {
    constexpr std::size_t unbounded = SIZE_MAX / 2;
    std::size_t widest = 0;
    for (const ScreenLine& line : flowed(runs, default_theme(), unbounded)) widest = std::max(widest, line.width());
    return widest;
}

}  // namespace markdown
