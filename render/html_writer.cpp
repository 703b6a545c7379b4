#include "render/html_writer.h"

#include "text/cp437.h"
#include "text/utf8.h"

namespace render {
namespace {

// The characters that HTML's text and attributes cannot hold as they are.
const char* entity(char32_t character) {
    switch (character) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '"': return "&quot;";
        default: return nullptr;
    }
}

void append_glyph(std::string& html, uint8_t byte) {
    const char32_t character = text::cp437_glyph(byte);
    if (const char* escaped = entity(character)) html += escaped;
    else text::append_utf8(html, character);
}

std::string style() {
    std::string css =
        "pre.screen { display: inline-block; margin: 0; font-family: monospace; line-height: 1;"
        " background-color: #000000; }\n"
        ".cursor { text-decoration: underline; }\n";
    for (int colour = 0; colour < colour_count; ++colour) {
        const std::string digit(1, "0123456789abcdef"[colour]);
        css += ".f" + digit + " { color: " + css_colour(colour) + "; } .b" + digit + " { background-color: " +
               css_colour(colour) + "; }\n";
    }
    return css;
}

// A run of cells in one look shares one span.
struct Look {
    CellColours colours;
    bool cursor;
    bool operator==(const Look&) const = default;
};

std::string open_span(const Look& look) {
    constexpr char digits[] = "0123456789abcdef";
    std::string tag = "<span class=\"f";
    tag += digits[look.colours.foreground];
    tag += " b";
    tag += digits[look.colours.background];
    if (look.cursor) tag += " cursor";
    return tag + "\">";
}

}  // namespace

std::string screen_html(const pc::ScreenSnapshot& screen, const HtmlOptions& options) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    for (const char byte : options.title) {  // UTF-8, as the file name it comes from
        if (const char* escaped = entity(static_cast<unsigned char>(byte))) html += escaped;
        else html += byte;
    }
    html += "</title>\n<style>\n" + style() + "</style>\n</head>\n<body>\n<pre class=\"screen\">";
    for (int row = 0; row < pc::screen_rows; ++row) {
        for (int column = 0; column < pc::screen_columns;) {
            const auto look_at = [&](int at) {
                const pc::Cell cell = screen.cells[row * pc::screen_columns + at];
                const bool cursor = options.cursor && screen.cursor.row == row && screen.cursor.column == at;
                return Look{cell_colours(cell.attribute, options.bit7), cursor};
            };
            const Look look = look_at(column);
            html += open_span(look);
            for (; column < pc::screen_columns && look_at(column) == look; ++column) {
                append_glyph(html, screen.cells[row * pc::screen_columns + column].character);
            }
            html += "</span>";
        }
        html += '\n';
    }
    return html + "</pre>\n</body>\n</html>\n";
}

}  // namespace render
