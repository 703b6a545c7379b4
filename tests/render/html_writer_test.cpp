// SPDX-License-Identifier: MIT
// The HTML shot's text and its refusals; how a browser draws it is
// tests/browser's (every pixel as the PNG shot has it).
#include "render/html_writer.h"

#include "text/cp437.h"
#include "text/utf8.h"
#include "render/text_screen_raster.h"
#include "tests/render/screens.h"

#include <gtest/gtest.h>

namespace {

using render_test::put;

// The rows' text as a browser reads it: the tags dropped, the entities read.
std::vector<std::string> rows_text(const std::string& html) {
    std::vector<std::string> rows;
    std::size_t at = html.find("<div class=\"screen\">");
    EXPECT_NE(at, std::string::npos);
    while ((at = html.find("<div style=", at)) != std::string::npos) {
        const std::size_t end = html.find("</div>", at);
        std::string text;
        bool in_tag = false;
        for (std::size_t i = at; i < end; ++i) {
            const char c = html[i];
            if (c == '<' || c == '>') {
                in_tag = c == '<';
            } else if (!in_tag && c == '&') {
                const std::size_t semicolon = html.find(';', i);
                const std::string name = html.substr(i + 1, semicolon - i - 1);
                text += name == "amp" ? "&" : name == "lt" ? "<" : name == "gt" ? ">" : name == "quot" ? "\"" : "?";
                i = semicolon;
            } else if (!in_tag) {
                text += c;
            }
        }
        rows.push_back(text);
        at = end;
    }
    return rows;
}

TEST(HtmlWriter, EveryCellIsItsGlyphAsText) {
    const pc::ScreenSnapshot screen = render_test::every_glyph_screen();
    const std::vector<std::string> rows = rows_text(render::screen_html(screen, render_test::default_font(), {.title = "T"}));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(pc::screen_rows));
    for (int row = 0; row < pc::screen_rows; ++row) {
        std::string expected;
        for (int column = 0; column < pc::screen_columns; ++column) {
            text::append_utf8(expected, text::cp437_glyph(screen.cells[row * pc::screen_columns + column].character));
        }
        EXPECT_EQ(rows[row], expected) << "row " << row;
    }
}

TEST(HtmlWriter, MarkupCharactersAreEscapedInTheTextAndTheTitle) {
    pc::ScreenSnapshot screen;
    const std::string_view text = "a<b>&\"c\"</div>";
    for (std::size_t i = 0; i < text.size(); ++i) put(screen, 0, static_cast<int>(i), static_cast<uint8_t>(text[i]), 0x07);
    const std::string html = render::screen_html(screen, render_test::default_font(), {.title = "<Kestané & co>", .cursor = false});
    EXPECT_NE(html.find("<title>&lt;Kestané &amp; co&gt;</title>"), std::string::npos);
    EXPECT_TRUE(rows_text(html).front().starts_with(text)) << rows_text(html).front();
}

TEST(HtmlWriter, RefusesAScreenWhoseGlyphTheFontLacks) {
    std::array<std::optional<std::vector<uint8_t>>, 256> glyphs;
    for (int byte = 0; byte < 0x80; ++byte) glyphs[byte] = std::vector<uint8_t>(16);
    const render::ConsoleFont ascii_only(8, 16, glyphs);
    pc::ScreenSnapshot screen;
    EXPECT_NO_THROW(render::screen_html(screen, ascii_only, {.title = "T"}));
    put(screen, 3, 3, 0xC9, 0x07);
    EXPECT_THROW(render::screen_html(screen, ascii_only, {.title = "T"}), render::RasterError);
}

}  // namespace
