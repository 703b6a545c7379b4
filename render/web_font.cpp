// SPDX-License-Identifier: MIT
#include "render/web_font.h"

#include "render/text_screen_raster.h"
#include "text/cp437.h"

#include <algorithm>
#include <map>
#include <string>

namespace render {
namespace {

// Big-endian fields, as every sfnt table holds them.
class Table {
public:
    void u8(unsigned value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void u16(unsigned value) {
        u8(value >> 8 & 0xFF);
        u8(value & 0xFF);
    }
    void i16(int value) { u16(static_cast<uint16_t>(static_cast<int16_t>(value))); }
    void u32(uint32_t value) {
        u16(value >> 16);
        u16(value & 0xFFFF);
    }
    void tag(std::string_view four) {
        for (const char c : four) u8(static_cast<uint8_t>(c));
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void append(const std::vector<uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The largest power of two not above count, and its logarithm: the fields
// of a binary search over count records, which the directory and cmap hold.
std::pair<unsigned, unsigned> search_range(unsigned count) {
    unsigned power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    return {power, log};
}

uint32_t checksum(const std::vector<uint8_t>& bytes) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j) word = word << 8 | (i + j < bytes.size() ? bytes[i + j] : 0);
        sum += word;
    }
    return sum;
}

// Font units: the cell's pixels, made fine enough for the smallest em a
// font may have (16 units).
struct Grid {
    int unit;      // font units a pixel
    int width;     // pixels of a cell
    int height;
    int ascent;    // pixels above the baseline
    int x(int column) const { return column * unit; }
    int y(int row) const { return (ascent - row) * unit; }  // the top edge of a pixel row
    int em() const { return height * unit; }
};

struct Box {
    int left, top, right, bottom;  // pixels, right and bottom past the last
};

// The lit pixels as boxes: runs along each row, a run repeated on the rows
// below taken into one box.
std::vector<Box> boxes_of(const ConsoleFont& font, uint8_t byte, int width) {
    const auto lit = [&](int x, int y) { return cell_pixel(font, byte, x, y); };
    std::vector<Box> open;
    std::vector<Box> done;
    for (int y = 0; y <= font.height(); ++y) {
        std::vector<Box> runs;
        for (int x = 0; y < font.height() && x < width;) {
            if (!lit(x, y)) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < width && lit(x, y)) ++x;
            runs.push_back({left, y, x, y + 1});
        }
        std::vector<Box> still_open;
        for (const Box& box : open) {
            const auto same = std::find_if(runs.begin(), runs.end(),
                                           [&](const Box& run) { return run.left == box.left && run.right == box.right; });
            if (same == runs.end()) {
                done.push_back(box);
                continue;
            }
            still_open.push_back({box.left, box.top, box.right, y + 1});
            runs.erase(same);
        }
        still_open.insert(still_open.end(), runs.begin(), runs.end());
        open = std::move(still_open);
    }
    return done;
}

struct Glyph {
    std::vector<uint8_t> data;  // as glyf holds it, even in length
    int left = 0;               // xMin, the left side bearing
    int points = 0;
    int contours = 0;
};

// A simple glyph of one clockwise contour a box, every point on the curve.
Glyph glyph_of(const std::vector<Box>& boxes, const Grid& grid) {
    Glyph glyph;
    if (boxes.empty()) return glyph;
    int x_min = grid.x(grid.width), x_max = 0, y_min = grid.y(0), y_max = grid.y(grid.height);
    for (const Box& box : boxes) {
        x_min = std::min(x_min, grid.x(box.left));
        x_max = std::max(x_max, grid.x(box.right));
        y_max = std::max(y_max, grid.y(box.top));
        y_min = std::min(y_min, grid.y(box.bottom));
    }
    Table table;
    table.i16(static_cast<int>(boxes.size()));
    table.i16(x_min);
    table.i16(y_min);
    table.i16(x_max);
    table.i16(y_max);
    for (std::size_t i = 0; i < boxes.size(); ++i) table.u16(static_cast<unsigned>(i * 4 + 3));
    table.u16(0);  // no instructions

    constexpr uint8_t on_curve = 0x01, x_short = 0x02, y_short = 0x04, x_same_or_positive = 0x10, y_same_or_positive = 0x20;
    std::vector<uint8_t> flags;
    Table xs;
    Table ys;
    const auto delta = [](int change, uint8_t short_flag, uint8_t same_flag, uint8_t& flag, Table& out) {
        if (change == 0) {
            flag |= same_flag;
        } else if (change >= -255 && change <= 255) {
            flag |= short_flag;
            if (change > 0) flag |= same_flag;
            out.u8(static_cast<unsigned>(change > 0 ? change : -change));
        } else {
            out.i16(change);
        }
    };
    int x = 0, y = 0;
    for (const Box& box : boxes) {
        const int left = grid.x(box.left), right = grid.x(box.right), top = grid.y(box.top), bottom = grid.y(box.bottom);
        for (const auto& [px, py] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
            uint8_t flag = on_curve;
            delta(px - x, x_short, x_same_or_positive, flag, xs);
            delta(py - y, y_short, y_same_or_positive, flag, ys);
            flags.push_back(flag);
            x = px;
            y = py;
        }
    }
    table.append(flags);
    table.append(xs.bytes());
    table.append(ys.bytes());
    if (table.size() % 2) table.u8(0);
    glyph.data = table.bytes();
    glyph.left = x_min;
    glyph.points = static_cast<int>(boxes.size() * 4);
    glyph.contours = static_cast<int>(boxes.size());
    return glyph;
}

std::vector<uint8_t> utf16(std::string_view ascii) {
    std::vector<uint8_t> text;
    for (const char c : ascii) {
        text.push_back(0);
        text.push_back(static_cast<uint8_t>(c));
    }
    return text;
}

Table name_table(std::string_view family) {
    std::string postscript;
    for (const char c : family) {
        if (c != ' ') postscript += c;
    }
    const std::string full = std::string(family) + " Regular";
    const std::pair<int, std::string_view> names[] = {
        {1, family}, {2, "Regular"}, {4, full}, {6, postscript}};
    Table table;
    table.u16(0);
    table.u16(std::size(names));
    table.u16(6 + 12 * std::size(names));
    std::vector<uint8_t> strings;
    for (const auto& [id, text] : names) {
        const std::vector<uint8_t> encoded = utf16(text);
        table.u16(3);       // Windows
        table.u16(1);       // Unicode BMP
        table.u16(0x0409);  // English
        table.u16(static_cast<unsigned>(id));
        table.u16(static_cast<unsigned>(encoded.size()));
        table.u16(static_cast<unsigned>(strings.size()));
        strings.insert(strings.end(), encoded.begin(), encoded.end());
    }
    table.append(strings);
    return table;
}

// The cmap table of one subtable, for the platform's encoding.
Table cmap_table(unsigned encoding, const Table& subtable) {
    Table table;
    table.u16(0);
    table.u16(1);
    table.u16(3);  // Windows
    table.u16(encoding);
    table.u32(12);  // the subtable, right after this header
    table.append(subtable.bytes());
    return table;
}

constexpr unsigned unicode_bmp = 1;
constexpr unsigned unicode_full = 10;

// Format 4: a segment a run of consecutive characters, whose glyphs are
// consecutive too, since glyphs are numbered in the characters' order.
Table segment_map(const std::map<char32_t, uint16_t>& glyph_of_character) {
    struct Segment {
        unsigned first, last;
        int delta;
    };
    std::vector<Segment> segments;
    for (const auto& [character, glyph] : glyph_of_character) {
        const int delta = static_cast<int>(glyph) - static_cast<int>(character);
        if (!segments.empty() && segments.back().last + 1 == character && segments.back().delta == delta) {
            segments.back().last = character;
        } else {
            segments.push_back({character, character, delta});
        }
    }
    segments.push_back({0xFFFF, 0xFFFF, 1});  // the closing segment, to glyph 0
    const unsigned count = static_cast<unsigned>(segments.size());
    const auto [power, log] = search_range(count);
    Table table;
    table.u16(4);
    table.u16(16 + 8 * count);
    table.u16(0);
    table.u16(2 * count);
    table.u16(2 * power);
    table.u16(log);
    table.u16(2 * count - 2 * power);
    for (const Segment& segment : segments) table.u16(segment.last);
    table.u16(0);
    for (const Segment& segment : segments) table.u16(segment.first);
    for (const Segment& segment : segments) table.u16(static_cast<uint16_t>(segment.delta));
    for (unsigned i = 0; i < count; ++i) table.u16(0);
    return table;
}

// Format 13: each range of characters to one glyph.
struct Range {
    char32_t first, last;
};

Table range_map(std::span<const Range> ranges, uint16_t glyph) {
    Table table;
    table.u16(13);
    table.u16(0);
    table.u32(static_cast<uint32_t>(16 + 12 * ranges.size()));
    table.u32(0);
    table.u32(static_cast<uint32_t>(ranges.size()));
    for (const Range& range : ranges) {
        table.u32(range.first);
        table.u32(range.last);
        table.u32(glyph);
    }
    return table;
}

// Every cell's outline, as .notdef shows it.
Glyph whole_cell(const Grid& grid) { return glyph_of({{0, 0, grid.width, grid.height}}, grid); }

Grid grid_of(const ConsoleFont& font) {
    return {.unit = (16 + font.height() - 1) / font.height(), .width = cell_width(font), .height = font.height(),
            .ascent = font.height() - font.height() / 4};
}

// The sfnt around the glyphs and their map; first and last: the least and
// the greatest character mapped.
std::vector<uint8_t> font_file(const ConsoleFont& font, const Grid& grid, std::string_view family,
                               const std::vector<Glyph>& glyphs, const Table& cmap, char32_t first, char32_t last) {
    Table glyf, loca;
    int most_points = 0, most_contours = 0, least_left = grid.x(grid.width);
    for (const Glyph& glyph : glyphs) {
        loca.u16(static_cast<unsigned>(glyf.size() / 2));
        glyf.append(glyph.data);
        most_points = std::max(most_points, glyph.points);
        most_contours = std::max(most_contours, glyph.contours);
        if (!glyph.data.empty()) least_left = std::min(least_left, glyph.left);
    }
    loca.u16(static_cast<unsigned>(glyf.size() / 2));
    if (glyf.size() / 2 > 0xFFFF) throw FontError("the font's glyphs are too large for a web font");

    const int advance = grid.x(grid.width);
    const int ascender = grid.y(0);
    const int descender = grid.y(grid.height);
    const unsigned glyph_count = static_cast<unsigned>(glyphs.size());

    Table head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);  // checksum adjustment, filled in at the end
    head.u32(0x5F0F3CF5);
    head.u16(0x000B);  // baseline at y 0, left side bearing at x 0, whole pixels a size
    head.u16(static_cast<unsigned>(grid.em()));
    head.zeros(16);  // created and modified: no date
    head.i16(0);
    head.i16(descender);
    head.i16(advance);
    head.i16(ascender);
    head.u16(0);
    head.u16(static_cast<unsigned>(font.height()));  // the smallest readable size: the font's own
    head.i16(2);
    head.i16(0);  // short offsets in loca
    head.i16(0);

    Table hhea;
    hhea.u32(0x00010000);
    hhea.i16(ascender);
    hhea.i16(descender);
    hhea.i16(0);
    hhea.u16(static_cast<unsigned>(advance));
    hhea.i16(std::min(0, least_left));
    hhea.i16(0);
    hhea.i16(advance);
    hhea.i16(1);
    hhea.i16(0);
    hhea.i16(0);
    hhea.zeros(8);
    hhea.i16(0);
    hhea.u16(1);  // one advance for every glyph

    Table maxp;
    maxp.u32(0x00010000);
    maxp.u16(glyph_count);
    maxp.u16(static_cast<unsigned>(most_points));
    maxp.u16(static_cast<unsigned>(most_contours));
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2);
    maxp.zeros(18);

    Table os2;
    os2.u16(4);
    os2.i16(advance);
    os2.u16(400);  // regular weight
    os2.u16(5);    // normal width
    os2.u16(0);    // installable
    for (int i = 0; i < 10; ++i) os2.i16(grid.em() / 2);  // sub- and superscripts, strikeout: unused
    os2.i16(0);
    os2.u8(2);  // Panose: Latin text, ...
    os2.zeros(2);
    os2.u8(9);  // ... monospaced
    os2.zeros(6);
    os2.zeros(16);  // no Unicode ranges claimed
    os2.tag("NONE");
    os2.u16(0x00C0);  // regular, and the line is the typographic ascender and descender
    os2.u16(std::min<char32_t>(first, 0xFFFF));
    os2.u16(std::min<char32_t>(last, 0xFFFF));
    os2.i16(ascender);
    os2.i16(descender);
    os2.i16(0);
    os2.u16(static_cast<unsigned>(ascender));
    os2.u16(static_cast<unsigned>(-descender));
    os2.u32(0);
    os2.u32(0x80000000);  // code page 437
    os2.i16(grid.em() / 2);
    os2.i16(ascender);
    os2.u16(0);
    os2.u16(' ');
    os2.u16(0);

    // One advance, the first glyph's bearing beside it, then the other glyphs' bearings.
    Table hmtx;
    hmtx.u16(static_cast<unsigned>(advance));
    for (const Glyph& glyph : glyphs) hmtx.i16(glyph.left);

    Table post;
    post.u32(0x00030000);  // no glyph names
    post.u32(0);
    post.i16(descender / 2);
    post.i16(grid.unit);
    post.u32(1);  // fixed pitch
    post.zeros(16);

    // The directory lists the tables in the order of their tags.
    const Table name = name_table(family);
    const std::pair<std::string_view, const Table*> tables[] = {
        {"OS/2", &os2}, {"cmap", &cmap}, {"glyf", &glyf}, {"head", &head}, {"hhea", &hhea},
        {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}, {"name", &name}, {"post", &post}};
    const unsigned count = std::size(tables);
    const auto [power, log] = search_range(count);
    Table file;
    file.u32(0x00010000);
    file.u16(count);
    file.u16(16 * power);
    file.u16(log);
    file.u16(16 * count - 16 * power);
    std::size_t offset = 12 + 16 * count;
    std::size_t head_offset = 0;
    std::vector<uint8_t> body;
    for (const auto& [tag, table] : tables) {
        if (tag == "head") head_offset = offset;
        file.tag(tag);
        file.u32(checksum(table->bytes()));
        file.u32(static_cast<uint32_t>(offset));
        file.u32(static_cast<uint32_t>(table->size()));
        body.insert(body.end(), table->bytes().begin(), table->bytes().end());
        body.resize((body.size() + 3) / 4 * 4);
        offset = 12 + 16 * count + body.size();
    }
    file.append(body);
    // The whole file sums to a fixed number, the head table's adjustment included.
    const uint32_t adjustment = 0xB1B0AFBA - checksum(file.bytes());
    for (int i = 0; i < 4; ++i) file.bytes()[head_offset + 8 + i] = static_cast<uint8_t>(adjustment >> (24 - 8 * i));
    return file.bytes();
}

}  // namespace

std::vector<uint8_t> truetype_font(const ConsoleFont& font, const WebFontRequest& request) {
    const Grid grid = grid_of(font);
    // Glyph 0 (.notdef) is the whole cell; then one glyph a character, in
    // the characters' order. A character two bytes show (a blank) takes the first.
    std::map<char32_t, uint8_t> byte_of_character;
    for (const uint8_t byte : request.bytes) {
        if (!font.has_glyph(byte)) throw FontError("the font has no glyph for byte " + byte_runs(std::span(&byte, 1)));
        byte_of_character.emplace(text::cp437_glyph(byte), byte);
    }
    std::vector<Glyph> glyphs{whole_cell(grid)};
    std::map<char32_t, uint16_t> glyph_of_character;
    for (const auto& [character, byte] : byte_of_character) {
        if (character > 0xFFFF) continue;  // the format 4 map holds the BMP alone; no glyph of the page lies beyond it
        glyph_of_character[character] = static_cast<uint16_t>(glyphs.size());
        glyphs.push_back(glyph_of(boxes_of(font, byte, grid.width), grid));
    }
    const char32_t first = glyph_of_character.empty() ? 0 : glyph_of_character.begin()->first;
    const char32_t last = glyph_of_character.empty() ? 0 : glyph_of_character.rbegin()->first;
    return font_file(font, grid, request.family, glyphs, cmap_table(unicode_bmp, segment_map(glyph_of_character)), first,
                     last);
}

std::vector<uint8_t> blank_cell_font(const ConsoleFont& font, std::string_view family) {
    const Grid grid = grid_of(font);
    // Every character but the surrogates' codes and the two that are none.
    constexpr Range everything[] = {{0x0000, 0xD7FF}, {0xE000, 0xFFFD}, {0x10000, 0x10FFFF}};
    return font_file(font, grid, family, {whole_cell(grid), Glyph{}}, cmap_table(unicode_full, range_map(everything, 1)),
                     everything[0].first, std::rbegin(everything)->last);
}

}  // namespace render
