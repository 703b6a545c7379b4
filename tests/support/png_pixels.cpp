// SPDX-License-Identifier: MIT
#include "tests/support/png_pixels.h"

#include <png.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace test_support {
namespace {

constexpr std::size_t ihdr_bit_depth = 24;  // after the signature, the chunk's length, type, width and height
constexpr std::size_t ihdr_colour_type = 25;
constexpr int faults_listed = 5;

// The colour a VGA shows at pixel x, y of a cell, worked out from the rules.
render::Rgb expected_pixel(const pc::Cell& cell, bool cursor_cell, int x, int y, const render::ConsoleFont& font,
                           const render::RasterOptions& options) {
    const uint8_t foreground = cell.attribute & 0x0F;
    const uint8_t background = options.bit7 == render::AttributeBit7::blink ? (cell.attribute >> 4) & 7 : cell.attribute >> 4;
    const int last = font.width() - 1;
    bool lit;
    if (x <= last) lit = font.pixel(cell.character, x, y);
    else lit = cell.character >= 0xC0 && cell.character <= 0xDF && font.pixel(cell.character, last, y);
    // The cursor underlines scan lines 13 and 14 of 16 across the whole cell.
    if (cursor_cell && options.cursor && y >= font.height() - 3 && y <= font.height() - 2) lit = true;
    return render::vga_palette[lit ? foreground : background];
}

std::string hex(const render::Rgb& colour) {
    std::ostringstream text;
    text << std::hex << std::setw(6) << std::setfill('0') << (colour.red << 16 | colour.green << 8 | colour.blue);
    return text.str();
}

}  // namespace

DecodedPng decode_png(std::span<const uint8_t> file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        throw std::runtime_error(std::string("libpng cannot read the picture: ") + image.message);
    image.format = PNG_FORMAT_RGB;
    DecodedPng decoded;
    decoded.picture.width = static_cast<int>(image.width);
    decoded.picture.height = static_cast<int>(image.height);
    decoded.picture.pixels.resize(static_cast<std::size_t>(decoded.picture.width) * decoded.picture.height);
    const bool read = png_image_finish_read(&image, nullptr, decoded.picture.pixels.data(), 0, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    if (!read) throw std::runtime_error("libpng cannot decode the picture: " + message);
    decoded.bit_depth = file[ihdr_bit_depth];
    decoded.colour_type = file[ihdr_colour_type];
    return decoded;
}

RgbPicture in_colours(const render::IndexedImage& image) {
    RgbPicture picture{image.width, image.height, {}};
    for (const uint8_t index : image.pixels) picture.pixels.push_back(render::vga_palette[index]);
    return picture;
}

std::string picture_faults(const RgbPicture& picture, const pc::ScreenSnapshot& screen,
                           const render::ConsoleFont& font, const render::RasterOptions& options) {
    const int cell_w = (font.width() + 1) * options.scale;
    const int cell_h = font.height() * options.scale;
    std::ostringstream faults;
    if (picture.width != pc::screen_columns * cell_w || picture.height != pc::screen_rows * cell_h) {
        faults << "the picture is " << picture.width << "x" << picture.height << ", not "
               << pc::screen_columns * cell_w << "x" << pc::screen_rows * cell_h << "\n";
        return faults.str();
    }
    int listed = 0;
    for (int row = 0; row < pc::screen_rows; ++row) {
        for (int column = 0; column < pc::screen_columns; ++column) {
            const pc::Cell cell = screen.cells[row * pc::screen_columns + column];
            const bool cursor_cell = screen.cursor.row == row && screen.cursor.column == column;
            for (int y = 0; y < cell_h; ++y) {
                for (int x = 0; x < cell_w; ++x) {
                    const render::Rgb expected =
                        expected_pixel(cell, cursor_cell, x / options.scale, y / options.scale, font, options);
                    const render::Rgb seen = picture.at(column * cell_w + x, row * cell_h + y);
                    if (seen == expected) continue;
                    if (listed++ < faults_listed) {
                        faults << "cell " << row << "," << column << " (byte " << std::hex << int(cell.character)
                               << ", attribute " << int(cell.attribute) << std::dec << ") pixel " << x << "," << y
                               << ": " << hex(seen) << " where " << hex(expected) << " belongs\n";
                    }
                    y = cell_h;  // one line a cell
                    break;
                }
            }
        }
    }
    if (listed > faults_listed) faults << "and " << listed - faults_listed << " more cells\n";
    return faults.str();
}

}  // namespace test_support
