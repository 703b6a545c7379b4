// SPDX-License-Identifier: MIT
#include "render/png_writer.h"

#include <png.h>

#include <cstring>
#include <string>

namespace render {
namespace {

// libpng's simplified writer, which reports errors in the image record
// instead of jumping out of the call.
class PngImage {
public:
    explicit PngImage(const IndexedImage& image) {
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
        image_.width = static_cast<png_uint_32>(image.width);
        image_.height = static_cast<png_uint_32>(image.height);
        image_.format = PNG_FORMAT_RGB_COLORMAP;
        image_.colormap_entries = colour_count;
    }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* get() { return &image_; }
    [[noreturn]] void fail() const { throw PngError(std::string("libpng: ") + image_.message); }

private:
    png_image image_;
};

}  // namespace

std::vector<uint8_t> png_file(const IndexedImage& image) {
    static_assert(sizeof(Rgb) == 3, "the palette is handed to libpng as packed RGB triples");
    PngImage png(image);
    // With at most 16 colour map entries libpng writes 4 bits a pixel. The
    // buffer holds the largest file the image can make, so that it is
    // compressed once rather than once to learn its size and again.
    std::vector<uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(*png.get()));
    png_alloc_size_t size = bytes.size();
    if (!png_image_write_to_memory(png.get(), bytes.data(), &size, 0, image.pixels.data(), image.width,
                                   vga_palette.data()))
        png.fail();
    bytes.resize(size);
    return bytes;
}

}  // namespace render
