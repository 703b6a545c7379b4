// SPDX-License-Identifier: MIT
#include "render/console_font.h"

#include "tests/support/temporary_folder.h"
#include "text/cp437.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using render::ConsoleFont;
using render::FontError;

void put_u32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Glyph g of a test font: each row a pattern of its own, so that a glyph
// taken from the wrong place shows.
uint8_t pattern_row(std::size_t glyph, int row) { return static_cast<uint8_t>(glyph * 7 + row * 31 + 1); }

struct FontPlan {
    std::size_t glyphs = 256;
    int height = 16;
    int width = 8;                  // PSF2 only
    bool table = true;
    // The code page 437 byte whose character glyph g shows; by default the
    // glyphs are stored backwards, 0xFF first.
    std::size_t (*shows)(std::size_t glyph) = [](std::size_t glyph) { return 255 - glyph; };
};

std::vector<uint8_t> bitmaps(const FontPlan& plan) {
    const int row_bytes = (plan.width + 7) / 8;
    std::vector<uint8_t> bytes;
    for (std::size_t glyph = 0; glyph < plan.glyphs; ++glyph) {
        for (int row = 0; row < plan.height; ++row) {
            for (int i = 0; i < row_bytes; ++i) bytes.push_back(pattern_row(glyph, row) ^ static_cast<uint8_t>(i));
        }
    }
    return bytes;
}

std::vector<uint8_t> psf2(const FontPlan& plan) {
    std::vector<uint8_t> bytes{0x72, 0xB5, 0x4A, 0x86};
    put_u32(bytes, 0);
    put_u32(bytes, 32);
    put_u32(bytes, plan.table ? 1 : 0);
    put_u32(bytes, static_cast<uint32_t>(plan.glyphs));
    put_u32(bytes, static_cast<uint32_t>(plan.height * ((plan.width + 7) / 8)));
    put_u32(bytes, static_cast<uint32_t>(plan.height));
    put_u32(bytes, static_cast<uint32_t>(plan.width));
    const std::vector<uint8_t> glyphs = bitmaps(plan);
    bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    if (!plan.table) return bytes;
    for (std::size_t glyph = 0; glyph < plan.glyphs; ++glyph) {
        std::string characters;
        text::append_utf8(characters, text::cp437_glyph(static_cast<uint8_t>(plan.shows(glyph))));
        // A sequence (a base and a combining mark) names no single byte's character.
        characters += '\xFE';
        text::append_utf8(characters, U'A');
        text::append_utf8(characters, U'\u0301');
        bytes.insert(bytes.end(), characters.begin(), characters.end());
        bytes.push_back(0xFF);
    }
    return bytes;
}

std::vector<uint8_t> psf1(const FontPlan& plan) {
    std::vector<uint8_t> bytes{0x36, 0x04, static_cast<uint8_t>((plan.glyphs == 512 ? 1 : 0) | (plan.table ? 6 : 0)),
                               static_cast<uint8_t>(plan.height)};
    const std::vector<uint8_t> glyphs = bitmaps(plan);
    bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    if (!plan.table) return bytes;
    const auto put_u16 = [&](uint32_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    };
    for (std::size_t glyph = 0; glyph < plan.glyphs; ++glyph) {
        if (plan.shows(glyph) < 256) put_u16(text::cp437_glyph(static_cast<uint8_t>(plan.shows(glyph))));
        put_u16(0xFFFE);
        put_u16('A');
        put_u16(0x0301);
        put_u16(0xFFFF);
    }
    return bytes;
}

// Whether byte's glyph is the test font's glyph g, pixel for pixel.
bool shows_glyph(const ConsoleFont& font, uint8_t byte, std::size_t glyph) {
    for (int y = 0; y < font.height(); ++y) {
        for (int x = 0; x < font.width(); ++x) {
            const uint8_t row_byte = pattern_row(glyph, y) ^ static_cast<uint8_t>(x / 8);
            if (font.pixel(byte, x, y) != bool(row_byte >> (7 - x % 8) & 1)) return false;
        }
    }
    return true;
}

TEST(ConsoleFont, TheDefaultFontHasEveryCodePage437Glyph) {
    const ConsoleFont font = render::read_console_font(render::default_font_file());
    EXPECT_EQ(font.width(), 8);
    EXPECT_EQ(font.height(), 16);
    for (int byte = 0; byte < 256; ++byte) EXPECT_TRUE(font.has_glyph(static_cast<uint8_t>(byte))) << byte;

    // Found through the Unicode table: the blanks, the full and half blocks, the box lines.
    const auto row_bits = [&](uint8_t byte, int y) {
        int bits = 0;
        for (int x = 0; x < 8; ++x) bits = bits << 1 | font.pixel(byte, x, y);
        return bits;
    };
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(row_bits(0x00, y), 0);
        EXPECT_EQ(row_bits(0x20, y), 0);
        EXPECT_EQ(row_bits(0xFF, y), 0);
        EXPECT_EQ(row_bits(0xDB, y), 0xFF);
        EXPECT_EQ(row_bits(0xDF, y), y < 7 ? 0xFF : 0);
        EXPECT_EQ(row_bits(0xB3, y), 0x18);
    }
}

TEST(ConsoleFont, AUnicodeTableFindsEachBytesGlyphWhereverItIsStored) {
    for (const auto& [name, file] : {std::pair{"PSF1", psf1({})}, std::pair{"PSF2", psf2({})}}) {
        const ConsoleFont font = render::parse_console_font(file);
        for (int byte = 1; byte < 256; ++byte) {
            EXPECT_TRUE(shows_glyph(font, static_cast<uint8_t>(byte), 255 - byte)) << name << " byte " << byte;
        }
        // 0x00 shows as a blank: the glyph of the space.
        EXPECT_TRUE(shows_glyph(font, 0x00, 255 - 0x20)) << name;
    }
}

TEST(ConsoleFont, AFontWithoutATableIsInCodePage437Order) {
    const std::vector<uint8_t> fonts[] = {psf1({.glyphs = 512, .table = false}), psf2({.table = false})};
    for (const auto& file : fonts) {
        const ConsoleFont font = render::parse_console_font(file);
        for (int byte = 0; byte < 256; ++byte) EXPECT_TRUE(shows_glyph(font, static_cast<uint8_t>(byte), byte)) << byte;
    }
}

TEST(ConsoleFont, BytesWithoutAGlyphAreKnown) {
    // 128 glyphs in order, and a table that leaves out every byte from 0x80.
    const ConsoleFont short_font = render::parse_console_font(psf2({.glyphs = 128, .table = false}));
    const ConsoleFont partial = render::parse_console_font(psf2({.glyphs = 128, .shows = [](std::size_t glyph) { return glyph; }}));
    for (const ConsoleFont* font : {&short_font, &partial}) {
        EXPECT_TRUE(font->has_glyph(0x7F));
        EXPECT_FALSE(font->has_glyph(0x80));
        EXPECT_FALSE(font->has_glyph(0xFF));
    }
}

TEST(ConsoleFont, WideAndTallGlyphsKeepTheirRows) {
    const ConsoleFont font = render::parse_console_font(psf2({.height = 24, .width = 12}));
    EXPECT_EQ(font.width(), 12);
    EXPECT_EQ(font.height(), 24);
    EXPECT_TRUE(shows_glyph(font, 'A', 255 - 'A'));
}

// NAME.psf holding bytes, and NAME.psf.gz holding them gzip'ed.
void put_plain_and_gzipped(const test_support::TemporaryFolder& folder, const std::string& name,
                           std::span<const uint8_t> bytes) {
    folder.put(name + ".psf", bytes);
    const std::string packed = (folder.path() / (name + ".psf.gz")).string();
    gzFile out = gzopen(packed.c_str(), "wb");
    if (out == nullptr || gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())) != static_cast<int>(bytes.size()) ||
        gzclose(out) != Z_OK)
        throw std::runtime_error("cannot write " + packed);
}

TEST(ConsoleFont, AGzipFileAndAPlainOneReadAlike) {
    test_support::TemporaryFolder folder;
    put_plain_and_gzipped(folder, "font", psf2({}));
    for (const char* name : {"font.psf", "font.psf.gz"}) {
        const ConsoleFont font = render::read_console_font(folder.path() / name);
        for (int byte = 1; byte < 256; ++byte) EXPECT_TRUE(shows_glyph(font, static_cast<uint8_t>(byte), 255 - byte)) << name;
    }
    EXPECT_THROW(render::read_console_font(folder.path() / "missing.psf"), FontError);
}

struct FontRefusal {
    const char* file;
    const char* message;  // the whole of it
};

void expect_refused(const std::filesystem::path& folder, std::span<const FontRefusal> refusals) {
    for (const FontRefusal& refusal : refusals) {
        try {
            render::read_console_font(folder / refusal.file);
            ADD_FAILURE() << refusal.file << " read";
        } catch (const FontError& error) {
            EXPECT_STREQ(error.what(), refusal.message) << refusal.file;
        }
    }
}

// A file larger than any console font, compressed or not, is refused as soon
// as it passes 1 MB: before the end of a gzip stream broken past that point
// is reached. A font padded to 1 MB exactly is read.
TEST(ConsoleFont, AFileThatExpandsPastAnyFontIsRefusedOnTheWay) {
    constexpr std::size_t most = 1 << 20;
    test_support::TemporaryFolder folder;
    std::vector<uint8_t> padded = psf2({});
    padded.resize(most);
    folder.put("exactly.psf", padded);
    std::vector<uint8_t> over = padded;
    over.push_back(0);
    folder.put("over.psf", over);

    std::vector<uint8_t> huge = padded;
    huge.resize(64 * most);
    uLongf packed_size = compressBound(static_cast<uLong>(huge.size()));
    std::vector<uint8_t> packed(packed_size);
    ASSERT_EQ(compress2(packed.data(), &packed_size, huge.data(), static_cast<uLong>(huge.size()), 9), Z_OK);
    // A gzip header, the deflate stream out of zlib's wrapping, cut short of its end.
    std::vector<uint8_t> gzip{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    gzip.insert(gzip.end(), packed.begin() + 2, packed.begin() + static_cast<std::ptrdiff_t>(packed_size / 2));
    folder.put("broken.psf.gz", gzip);

    EXPECT_EQ(render::read_console_font(folder.path() / "exactly.psf").width(), 8);
    // Each said for what it is: a file as it stands, or what a gzip'ed one holds.
    const FontRefusal refused[] = {
        {"over.psf", "a plain file of more than 1048576 bytes: no console font is that large"},
        {"broken.psf.gz", "a gzip'ed file that holds more than 1048576 bytes: no console font is that large"},
    };
    expect_refused(folder.path(), refused);
}

TEST(ConsoleFont, AFileThatIsNoFontIsSaidToBePlainOrGzipped) {
    test_support::TemporaryFolder folder;
    put_plain_and_gzipped(folder, "hello", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'});
    const FontRefusal refused[] = {
        {"hello.psf", "not a PSF console font (a plain file)"},
        {"hello.psf.gz", "not a PSF console font (a gzip'ed file)"},
    };
    expect_refused(folder.path(), refused);
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> with_u32(std::vector<uint8_t> bytes, std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

struct DamagedFont {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
};

TEST(ConsoleFont, ADamagedFontIsRefusedWithWhatIsWrong) {
    const std::vector<uint8_t> good = psf2({});
    const DamagedFont cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PSF console font"},
        {"empty", {}, "not a PSF console font"},
        {"PSF1 header cut", cut(psf1({}), 3), "ends inside its header"},
        {"PSF1 glyphs cut", cut(psf1({}), 100), "ends inside its glyphs"},
        {"PSF1 table cut", cut(psf1({}), 4 + 4096 + 11), "ends inside its Unicode table"},
        {"PSF1 of height 0", with_u32(psf1({}), 0, 0x00020436), "height 0"},
        {"PSF2 header cut", cut(good, 20), "ends inside its header"},
        {"PSF2 glyphs cut", cut(good, 32 + 1000), "ends inside its glyphs"},
        {"PSF2 table cut", cut(good, good.size() - 1), "ends inside its Unicode table"},
        {"PSF2 glyph size wrong", with_u32(good, 20, 15), "15 bytes a glyph for 8x16 pixels"},
        {"PSF2 without glyphs", with_u32(good, 16, 0), "0 glyphs"},
        {"PSF2 too wide", with_u32(good, 28, 1000), "1000x16 pixels"},
        {"PSF2 header size too small", with_u32(good, 8, 16), "header is too short"},
        {"PSF2 broken UTF-8", with_u32(good, 32 + 4096, 0xFF4141C3), "broken UTF-8"},
        {"PSF2 stray continuation byte", with_u32(good, 32 + 4096, 0xFFFFFF80), "stray UTF-8 continuation"},
    };
    for (const DamagedFont& c : cases) {
        try {
            render::parse_console_font(c.bytes);
            ADD_FAILURE() << c.name << ": taken";
        } catch (const FontError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(ConsoleFont, BytesAreNamedAsHexRuns) {
    const std::vector<uint8_t> bytes{0x01, 0x02, 0x03, 0x7F, 0xB3, 0xB4, 0xFF};
    EXPECT_EQ(render::byte_runs(bytes), "0x01-0x03, 0x7F, 0xB3-0xB4, 0xFF");
    EXPECT_EQ(render::byte_runs({}), "");
}

}  // namespace
