// SPDX-License-Identifier: MIT
#include "image/mz_header.h"

#include "image/little_endian.h"

namespace image {
namespace {

using little_endian::put_word;

constexpr std::size_t page_size = 512;
constexpr std::size_t paragraph_size = 16;
constexpr uint16_t segment_paragraphs = 0x1000;  // 64 KB from the load address
constexpr uint16_t wrap_to_prefix = 0xFFF0;      // load segment + 0xFFF0 = the prefix's segment

}  // namespace

std::array<uint8_t, mz_header_size> mz_header(std::size_t image_size) {
    const std::size_t file_size = mz_header_size + image_size;
    const std::size_t image_paragraphs = (image_size + paragraph_size - 1) / paragraph_size;

    std::array<uint8_t, mz_header_size> header{};
    header[0] = 'M';
    header[1] = 'Z';
    put_word(header, 0x02, static_cast<uint16_t>(file_size % page_size));
    put_word(header, 0x04, static_cast<uint16_t>((file_size + page_size - 1) / page_size));
    put_word(header, 0x06, 0);  // no relocations
    put_word(header, 0x08, mz_header_size / paragraph_size);
    put_word(header, 0x0A, static_cast<uint16_t>(segment_paragraphs - image_paragraphs));
    put_word(header, 0x0C, 0xFFFF);
    put_word(header, 0x0E, wrap_to_prefix);  // SS
    put_word(header, 0x10, 0xFFFE);          // SP
    put_word(header, 0x12, 0);               // checksum
    put_word(header, 0x14, image_load_address);  // IP
    put_word(header, 0x16, wrap_to_prefix);  // CS
    put_word(header, 0x18, mz_header_size);  // relocation table, empty, at the header's end
    put_word(header, 0x1A, 0);               // overlay
    return header;
}

}  // namespace image
