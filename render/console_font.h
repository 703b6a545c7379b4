// SPDX-License-Identifier: MIT
// A Linux console font (PSF1 or PSF2, plain or gzip-compressed) as the PC's
// character generator: one bitmap for each code page 437 byte. A font with a
// Unicode table is searched for each byte's character; one without is taken
// to hold its glyphs in code page 437 order.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {

// A font that cannot be read or used; the message says what is wrong.
struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ConsoleFont {
public:
    // Glyph rows top to bottom, each row_bytes() bytes with the leftmost pixel
    // in the top bit of the first byte. Nothing for a byte the font lacks.
    ConsoleFont(int width, int height, std::array<std::optional<std::vector<uint8_t>>, 256> glyphs);

    int width() const { return width_; }
    int height() const { return height_; }
    bool has_glyph(uint8_t byte) const { return glyphs_[byte].has_value(); }
    // Whether the glyph of byte sets the pixel; the byte must have a glyph.
    bool pixel(uint8_t byte, int x, int y) const {
        const std::vector<uint8_t>& glyph = *glyphs_[byte];
        return (glyph[y * row_bytes() + x / 8] >> (7 - x % 8)) & 1;
    }

private:
    int row_bytes() const { return (width_ + 7) / 8; }

    int width_;
    int height_;
    std::array<std::optional<std::vector<uint8_t>>, 256> glyphs_;
};

// The font's bytes as a PSF file holds them (already decompressed).
ConsoleFont parse_console_font(std::span<const uint8_t> psf);

// Reads a font file, decompressing it when it is gzip'ed.
ConsoleFont read_console_font(const std::filesystem::path& file);

// The 8x16 font the pictures use unless told otherwise.
std::filesystem::path default_font_file();

// "0x01-0x1F, 0x7F": bytes as hex runs, for messages.
std::string byte_runs(std::span<const uint8_t> bytes);

}  // namespace render
