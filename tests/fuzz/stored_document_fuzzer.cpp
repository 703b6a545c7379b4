// SPDX-License-Identifier: MIT
// Reading a program's document back on any file: a file is refused with an
// ImageError and nothing else, or gives a text the builder would store, and
// building that text with the file's own viewer area gives the file again.
#include "document/document_block.h"
#include "image/image_builder.h"
#include "image/mz_header.h"
#include "image/stored_document.h"
#include "image/viewer_area.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using fuzz::require;

using line_break::lf;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    std::vector<uint8_t> text;
    try {
        text = image::stored_document_text(file);
    } catch (const image::ImageError&) {
        return 0;
    }
    require(image::prepare_text(text) == text, "the text is one the builder stores");
    const std::size_t block_size = block_layout::text_offset + text.size() + 2 * (1 + std::ranges::count(text, lf));
    const std::size_t viewer_start = image::file_offset(viewer_area::start_address);
    require(viewer_start + block_size <= file.size(), "the file holds the viewer area and the block");
    const std::span<const uint8_t> viewer = file.subspan(viewer_start, file.size() - viewer_start - block_size);
    require(std::ranges::equal(image::make_exe(viewer, text), file), "the text and the viewer area build the file again");
    return 0;
}
