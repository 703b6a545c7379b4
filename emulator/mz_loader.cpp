// SPDX-License-Identifier: MIT
#include "emulator/mz_loader.h"

#include "emulator/emulator_errors.h"
#include "image/little_endian.h"

#include <algorithm>
#include <string>

namespace emu {
namespace {

using little_endian::put_word;
using little_endian::word;

constexpr std::size_t fixed_header_size = 0x1C;  // the words up to the overlay number
constexpr std::size_t page_size = 512;
constexpr std::size_t paragraph_size = 16;
constexpr uint16_t segment_paragraphs = 0x1000;
// Room for the return address of the entry call and a few calls below it; a
// smaller stack cannot run any program of ours.
constexpr std::size_t minimal_stack = 0x100;

namespace header {
constexpr std::size_t last_page_bytes = 0x02;
constexpr std::size_t pages = 0x04;
constexpr std::size_t relocations = 0x06;
constexpr std::size_t header_paragraphs = 0x08;
constexpr std::size_t min_extra_paragraphs = 0x0A;
constexpr std::size_t ss = 0x0E;
constexpr std::size_t sp = 0x10;
constexpr std::size_t ip = 0x14;
constexpr std::size_t cs = 0x16;
}  // namespace header

// The prefix holds only what a program may look at: the terminate interrupt at
// 0000 (a return to offset 0 ends the program), the segment behind the
// program's memory, and an empty command tail.
namespace prefix {
constexpr std::size_t terminate = 0x00;
constexpr std::size_t memory_top = 0x02;
constexpr std::size_t command_tail = 0x80;
}  // namespace prefix

[[noreturn]] void refuse(const std::string& why) {
    throw LoadError(why);
}

// The file length that the page words give.
std::size_t stated_file_size(std::span<const uint8_t> file) {
    const uint16_t last_page_bytes = word(file, header::last_page_bytes);
    const uint16_t pages = word(file, header::pages);
    if (pages == 0 || last_page_bytes >= page_size)
        refuse("the MZ header's " + std::to_string(pages) + " pages with " + std::to_string(last_page_bytes) +
               " bytes in the last one give no file length");
    return last_page_bytes == 0 ? pages * page_size : (pages - 1) * page_size + last_page_bytes;
}

std::span<const uint8_t> load_image(std::span<const uint8_t> file) {
    if (file.size() < fixed_header_size)
        refuse("the file has " + std::to_string(file.size()) + " bytes, too short for an MZ header");
    if (file[0] != 'M' || file[1] != 'Z')
        refuse("the file does not begin with \"MZ\"");
    const std::size_t stated = stated_file_size(file);
    if (stated != file.size())
        refuse("the MZ header's page words give " + std::to_string(stated) + " bytes, the file has " +
               std::to_string(file.size()));
    const std::size_t header_size = word(file, header::header_paragraphs) * paragraph_size;
    if (header_size < fixed_header_size || header_size > file.size())
        refuse("the MZ header claims a header of " + std::to_string(header_size) + " bytes in a file of " +
               std::to_string(file.size()));
    if (const uint16_t relocations = word(file, header::relocations); relocations != 0)
        refuse("the MZ header lists " + std::to_string(relocations) +
               " relocation entries; a program in one segment needs none");

    const std::span<const uint8_t> image = file.subspan(header_size);
    if (prefix_size + image.size() + minimal_stack > segment_size)
        refuse("a load image of " + std::to_string(image.size()) +
               " bytes leaves no room for the stack in the 64 KB segment behind the prefix");
    const std::size_t image_paragraphs = (image.size() + paragraph_size - 1) / paragraph_size;
    const uint16_t min_extra = word(file, header::min_extra_paragraphs);
    if (image_paragraphs + min_extra > segment_paragraphs)
        refuse("the image and the " + std::to_string(min_extra) +
               " extra paragraphs it asks for exceed the 64 KB segment");
    return image;
}

}  // namespace

LoadedProgram load_mz(std::span<const uint8_t> file, uint16_t prefix_segment,
                      std::span<uint8_t, segment_size> segment) {
    const std::span<const uint8_t> image = load_image(file);

    segment[prefix::terminate] = 0xCD;
    segment[prefix::terminate + 1] = 0x20;
    put_word(segment, prefix::memory_top, static_cast<uint16_t>(prefix_segment + segment_paragraphs));
    segment[prefix::command_tail] = 0;
    segment[prefix::command_tail + 1] = '\r';
    std::ranges::copy(image, segment.begin() + prefix_size);

    // Relative segments count from the load segment, behind the prefix, and wrap at 64 KB.
    const uint16_t load_segment = static_cast<uint16_t>(prefix_segment + prefix_size / paragraph_size);
    return {
        .prefix_segment = prefix_segment,
        .cs = static_cast<uint16_t>(load_segment + word(file, header::cs)),
        .ip = word(file, header::ip),
        .ss = static_cast<uint16_t>(load_segment + word(file, header::ss)),
        .sp = word(file, header::sp),
        .image_end = static_cast<uint16_t>(prefix_size + image.size()),
    };
}

}  // namespace emu
