#include "web/web_page.h"

#include "web/browser_keys.h"
#include "web/web_page_assets.h"
#include "render/text_screen_raster.h"
#include "render/vga_palette.h"
#include "text/cp437.h"

#include <string_view>
#include <vector>

namespace web {
namespace {

constexpr std::string_view base64_digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const uint32_t group = bytes[i] << 16 | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
        text += base64_digits[group >> 18 & 0x3F];
        text += base64_digits[group >> 12 & 0x3F];
        text += left > 1 ? base64_digits[group >> 6 & 0x3F] : '=';
        text += left > 2 ? base64_digits[group & 0x3F] : '=';
    }
    return text;
}

// A JSON string that is safe inside a script element: no '<', '>' or '&',
// and everything outside printable ASCII as \u escapes.
std::string json_string(std::u32string_view text) {
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string json = "\"";
    for (const char32_t character : text) {
        if (character > 0xFFFF) throw PageError("a character outside the Basic Multilingual Plane");
        const bool plain = character >= 0x20 && character < 0x7F && character != '"' && character != '\\' &&
                           character != '<' && character != '>' && character != '&';
        if (plain) {
            json += static_cast<char>(character);
        } else {
            json += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) json += hex[character >> shift & 0xF];
        }
    }
    return json + '"';
}

std::string json_string(std::string_view ascii) { return json_string(std::u32string(ascii.begin(), ascii.end())); }

// Glyph rows top to bottom, each (width + 7) / 8 bytes with the leftmost
// pixel in the top bit, the 256 glyphs in byte order; which bytes carry
// their last column into the cell's extra one, and the cursor's scan lines.
std::string font_json(const render::ConsoleFont& font) {
    std::vector<uint8_t> lacking;
    for (int byte = 0; byte < 256; ++byte) {
        if (!font.has_glyph(static_cast<uint8_t>(byte))) lacking.push_back(static_cast<uint8_t>(byte));
    }
    if (!lacking.empty()) throw PageError("the font has no glyph for " + render::byte_runs(lacking));

    const int row_bytes = (font.width() + 7) / 8;
    std::vector<uint8_t> glyphs(static_cast<std::size_t>(256 * font.height() * row_bytes));
    std::string ninth;
    for (int byte = 0; byte < 256; ++byte) {
        for (int y = 0; y < font.height(); ++y) {
            for (int x = 0; x < font.width(); ++x) {
                if (!font.pixel(static_cast<uint8_t>(byte), x, y)) continue;
                glyphs[static_cast<std::size_t>((byte * font.height() + y) * row_bytes + x / 8)] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        if (byte > 0) ninth += ',';
        ninth += render::extends_into_ninth_column(static_cast<uint8_t>(byte)) ? '1' : '0';
    }
    return "{\"width\":" + std::to_string(font.width()) + ",\"height\":" + std::to_string(font.height()) +
           ",\"glyphs\":\"" + base64(glyphs) + "\",\"ninthColumn\":[" + ninth + "],\"cursorLines\":[" +
           std::to_string(render::cursor_first_line(font.height())) + "," +
           std::to_string(render::cursor_last_line(font.height())) + "]}";
}

std::string palette_json() {
    std::string json = "[";
    for (const render::Rgb& colour : render::vga_palette) {
        if (json.size() > 1) json += ',';
        json += "[" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
                std::to_string(colour.blue) + "]";
    }
    return json + "]";
}

std::string keys_json() {
    std::string json = "{";
    for (const BrowserKey& key : browser_keys()) {
        if (json.size() > 1) json += ',';
        json += json_string(key.name) + ":[" + std::to_string(key.key.scan) + "," + std::to_string(key.key.character) + "]";
    }
    return json + "}";
}

std::string print_characters_json() {
    std::u32string characters;
    for (int byte = 0; byte < 256; ++byte) characters += text::cp437_glyph(static_cast<uint8_t>(byte));
    return json_string(characters);
}

std::string html_text(std::string_view text) {
    std::string html;
    for (const char character : text) {
        switch (character) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        default: html += character;
        }
    }
    return html;
}

}  // namespace

std::string page_html(const PageContents& contents) {
    const std::string parts = "{\"module\":\"" + base64(assets::viewer_module()) + "\",\"block\":\"" +
                              base64(contents.block) + "\",\"font\":" + font_json(contents.font) +
                              ",\"palette\":" + palette_json() + ",\"keys\":" + keys_json() +
                              ",\"printCharacters\":" + print_characters_json() + "}";
    const std::string title = html_text(contents.title);
    const struct {
        std::string_view place;
        std::string_view text;
    } fillings[] = {
        {"@TITLE@", title},
        {"@PARTS@", parts},
        {"@SCRIPT@", assets::page_script()},
    };
    // One pass over the template, so that nothing filled in is read again.
    const std::string_view page = assets::page_template();
    std::string html;
    std::size_t at = 0;
    while (at < page.size()) {
        const std::size_t mark = page.find('@', at);
        html += page.substr(at, mark - at);
        if (mark == std::string_view::npos) break;
        at = mark + 1;
        bool filled = false;
        for (const auto& filling : fillings) {
            if (!page.substr(mark).starts_with(filling.place)) continue;
            html += filling.text;
            at = mark + filling.place.size();
            filled = true;
            break;
        }
        if (!filled) html += '@';
    }
    return html;
}

}  // namespace web
