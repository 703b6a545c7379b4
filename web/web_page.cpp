// SPDX-License-Identifier: MIT
#include "web/web_page.h"

#include "authoring/markup_reading.h"
#include "document/document_block.h"
#include "render/base64.h"
#include "render/text_screen_raster.h"
#include "render/vga_palette.h"
#include "render/web_font.h"
#include "services/ascii.h"
#include "text/cp437.h"
#include "text/html_text.h"
#include "text/utf8.h"
#include "web/browser_keys.h"
#include "web/shown_text.h"
#include "web/web_page_assets.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace web {
namespace {

// A JSON string that is safe inside a script element: no '<', '>' or '&',
// and everything outside printable ASCII as \u escapes.
std::string json_string(std::u32string_view text) {
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string json = "\"";
    for (const char32_t character : text) {
        if (character > 0xFFFF) throw PageError("a character outside the Basic Multilingual Plane");
        const bool plain = character >= ascii::first_printable && character <= ascii::last_printable && character != '"' && character != '\\' &&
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
// their last column into the cell's extra one, a bit a byte (byte / 8's
// bit byte % 8, from the lowest); and the cursor's scan lines.
std::string font_json(const render::ConsoleFont& font) {
    std::vector<uint8_t> lacking;
    for (int byte = 0; byte < 256; ++byte) {
        if (!font.has_glyph(static_cast<uint8_t>(byte))) lacking.push_back(static_cast<uint8_t>(byte));
    }
    if (!lacking.empty()) throw PageError("the font has no glyph for " + render::byte_runs(lacking));

    const int row_bytes = (font.width() + 7) / 8;
    std::vector<uint8_t> glyphs(static_cast<std::size_t>(256 * font.height() * row_bytes));
    std::vector<uint8_t> ninth(256 / 8);
    for (int byte = 0; byte < 256; ++byte) {
        for (int y = 0; y < font.height(); ++y) {
            for (int x = 0; x < font.width(); ++x) {
                if (!font.pixel(static_cast<uint8_t>(byte), x, y)) continue;
                glyphs[static_cast<std::size_t>((byte * font.height() + y) * row_bytes + x / 8)] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        if (render::extends_into_ninth_column(static_cast<uint8_t>(byte))) {
            ninth[static_cast<std::size_t>(byte / 8)] |= static_cast<uint8_t>(1 << byte % 8);
        }
    }
    return "{\"width\":" + std::to_string(font.width()) + ",\"height\":" + std::to_string(font.height()) +
           ",\"glyphs\":\"" + render::base64(glyphs) + "\",\"ninthColumn\":\"" + render::base64(ninth) + "\",\"cursorLines\":[" +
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

std::string characters_json() {
    std::u32string characters;
    for (int byte = 0; byte < 256; ++byte) characters += text::cp437_glyph(static_cast<uint8_t>(byte));
    return json_string(characters);
}

// The text layer's font: its characters stand exactly over their cells.
std::string text_layer_font(const render::ConsoleFont& font) {
    return render::base64(render::blank_cell_font(font, "selfdoc cells"));
}

// Where the text lies in the block, the attribute text has before any code,
// the window's (a code at the very start of the text sets it), and the cuts,
// one number a cut: the bytes kept since the last cut, times 4, plus the
// bytes cut less one (a longer cut goes on in the next, none kept
// between), times 2, plus 1 where the attribute that the cut's colour codes
// set follows as a number of its own. Each number in bytes of 7 bits, the
// first first, the top bit set on all but the last: most cuts take one or two.
std::string shown_json(std::span<const uint8_t> text) {
    constexpr std::size_t longest_cut = 4;
    std::vector<uint8_t> numbers;
    const auto put = [&numbers](std::size_t number) {
        int shift = 0;
        while (number >> (shift + 7)) shift += 7;
        for (; shift > 0; shift -= 7) numbers.push_back(static_cast<uint8_t>(0x80 | (number >> shift & 0x7F)));
        numbers.push_back(static_cast<uint8_t>(number & 0x7F));
    };
    std::size_t kept_from = 0;
    for (const TextCut& cut : markup_cuts(text)) {
        std::size_t kept = cut.place - kept_from;
        for (std::size_t left = cut.length; left > 0; kept = 0) {
            const std::size_t length = std::min(left, longest_cut);
            left -= length;
            const bool coloured = left == 0 && cut.attribute;
            put((kept * longest_cut + length - 1) * 2 + (coloured ? 1 : 0));
            if (coloured) put(*cut.attribute);
        }
        kept_from = cut.place + cut.length;
    }
    return "{\"from\":" + std::to_string(block_layout::text_offset) + ",\"length\":" + std::to_string(text.size()) +
           ",\"plain\":" + std::to_string(authoring::viewer_rules::plain_attribute) + ",\"window\":" +
           std::to_string(authoring::leading_colour(text).value_or(authoring::viewer_rules::plain_attribute)) + ",\"cuts\":\"" +
           render::base64(numbers) + "\"}";
}

// A file name, UTF-8 as the file system gives it, as a JSON string.
std::string json_file_name(std::string_view name) {
    std::u32string characters;
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::optional<text::DecodedCharacter> decoded = text::decode_utf8(bytes.subspan(at));
        if (!decoded) throw PageError("the page name " + std::string(name) + " is not UTF-8");
        characters += decoded->character;
        at += decoded->length;
    }
    return json_string(characters);
}

// The pages beside a volume's, if any.
std::string volumes_json(const PageContents& contents) {
    if (contents.previous_page.empty() && contents.next_page.empty()) return "";
    std::string json;
    for (const auto& [key, name] : {std::pair{"previous", &contents.previous_page}, {"next", &contents.next_page}}) {
        if (name->empty()) continue;
        json += (json.empty() ? "" : ",") + json_string(std::string_view(key)) + ":" + json_file_name(*name);
    }
    return ",\"volumes\":{" + json + "}";
}

}  // namespace

std::string page_html(const PageContents& contents) {
    const auto word = [&](uint16_t offset) { return contents.block[offset] | contents.block[offset + 1] << 8; };
    const std::span<const uint8_t> text = contents.block.subspan(block_layout::text_offset, word(block_layout::text_length_offset));
    // The last line entry marks the text's end.
    const int lines = word(block_layout::line_entry_count_offset) - 1;
    const std::string parts = "{\"module\":\"" + render::base64(assets::viewer_module()) + "\",\"block\":\"" +
                              render::base64(contents.block) + "\",\"lines\":" + std::to_string(lines) +
                              ",\"font\":" + font_json(contents.font) + ",\"textFont\":\"" +
                              text_layer_font(contents.font) + "\",\"palette\":" + palette_json() +
                              ",\"keys\":" + keys_json() + ",\"characters\":" + characters_json() +
                              (contents.view_html.empty() ? ",\"shown\":" + shown_json(text) : "") +
                              volumes_json(contents) + "}";
    const std::string title = text::html_text(contents.title);
    const struct {
        std::string_view place;
        std::string_view text;
    } fillings[] = {
        {"@TITLE@", title},
        {"@VIEWKIND@", contents.view_html.empty() ? "lines" : "markdown"},
        {"@VIEW@", contents.view_html},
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
