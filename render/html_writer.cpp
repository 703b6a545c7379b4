// SPDX-License-Identifier: MIT
#include "render/html_writer.h"

#include "render/base64.h"
#include "render/text_screen_raster.h"
#include "render/web_font.h"
#include "text/cp437.h"
#include "text/html_text.h"
#include "text/utf8.h"

#include <array>
#include <vector>

namespace render {
namespace {

constexpr std::string_view font_family = "selfdoc console";

std::string px(int pixels) { return std::to_string(pixels) + "px"; }

// The glyphs the screen shows, in byte order.
std::vector<uint8_t> bytes_shown(const pc::ScreenSnapshot& screen) {
    std::array<bool, 256> shown{};
    for (const pc::Cell& cell : screen.cells) shown[cell.character] = true;
    std::vector<uint8_t> bytes;
    for (int byte = 0; byte < 256; ++byte) {
        if (shown[byte]) bytes.push_back(static_cast<uint8_t>(byte));
    }
    return bytes;
}

// Kerning and ligatures would move glyphs off their cells.
std::string style(const pc::ScreenSnapshot& screen, const ConsoleFont& font) {
    const std::vector<uint8_t> font_file =
        truetype_font(font, {.family = font_family, .bytes = bytes_shown(screen)});
    std::string css = "@font-face { font-family: \"" + std::string(font_family) +
                      "\"; src: url(data:font/ttf;base64," + base64(font_file) + ") format(\"truetype\"); }\n";
    css += ".screen { position: relative; width: " + px(pc::screen_columns * cell_width(font)) +
           "; background-color: #000000; font: " + px(font.height()) + "/" + px(font.height()) + " \"" +
           std::string(font_family) +
           "\", monospace; font-kerning: none; font-variant-ligatures: none; }\n"
           ".screen > div { height: " + px(font.height()) + "; overflow: hidden; white-space: pre; }\n"
           ".cursor { position: absolute; width: " + px(cell_width(font)) + "; height: " +
           px(cursor_last_line(font.height()) - cursor_first_line(font.height()) + 1) + "; }\n";
    for (int colour = 0; colour < colour_count; ++colour) {
        css += ".f" + std::string(1, "0123456789abcdef"[colour]) + " { color: " + css_colour(colour) + "; }\n";
    }
    return css;
}

// The row's cell backgrounds, drawn behind its text: one colour, or bands
// of the cells' width with hard edges.
std::string row_background(const std::array<CellColours, pc::screen_columns>& colours, int cell_w) {
    std::string bands;
    for (int column = 0; column < pc::screen_columns;) {
        const int first = column;
        while (column < pc::screen_columns && colours[column].background == colours[first].background) ++column;
        if (first == 0 && column == pc::screen_columns) return "background-color: " + css_colour(colours[first].background);
        bands += (bands.empty() ? "" : ", ") + css_colour(colours[first].background) + " " + px(first * cell_w) + " " +
                 px(column * cell_w);
    }
    return "background-image: linear-gradient(90deg, " + bands + ")";
}

}  // namespace

std::string screen_html(const pc::ScreenSnapshot& screen, const ConsoleFont& font, const HtmlOptions& options) {
    require_glyphs(screen, font);
    const int cell_w = cell_width(font);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    html += text::html_text(options.title);  // UTF-8, as the file name it comes from
    html += "</title>\n<style>\n" + style(screen, font) + "</style>\n</head>\n<body>\n<div class=\"screen\">\n";
    for (int row = 0; row < pc::screen_rows; ++row) {
        std::array<CellColours, pc::screen_columns> colours;
        for (int column = 0; column < pc::screen_columns; ++column) {
            colours[column] = cell_colours(screen.cells[row * pc::screen_columns + column].attribute, options.bit7);
        }
        html += "<div style=\"" + row_background(colours, cell_w) + "\">";
        // A run of cells in one foreground shares one span.
        for (int column = 0; column < pc::screen_columns;) {
            const uint8_t foreground = colours[column].foreground;
            html += "<span class=\"f";
            html += "0123456789abcdef"[foreground];
            html += "\">";
            std::string glyphs;
            for (; column < pc::screen_columns && colours[column].foreground == foreground; ++column) {
                text::append_utf8(glyphs, text::cp437_glyph(screen.cells[row * pc::screen_columns + column].character));
            }
            html += text::html_text(glyphs) + "</span>";
        }
        html += "</div>\n";
    }
    if (options.cursor && screen.cursor.row < pc::screen_rows && screen.cursor.column < pc::screen_columns) {
        const pc::Cell cell = screen.cells[screen.cursor.row * pc::screen_columns + screen.cursor.column];
        html += "<span class=\"cursor\" style=\"left: " + px(screen.cursor.column * cell_w) + "; top: " +
                px(screen.cursor.row * font.height() + cursor_first_line(font.height())) +
                "; background-color: " + css_colour(cell_colours(cell.attribute, options.bit7).foreground) +
                "\"></span>\n";
    }
    return html + "</div>\n</body>\n</html>\n";
}

}  // namespace render
