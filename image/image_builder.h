// Puts a self-displaying program together: checks and normalises a document's
// text, makes its block and line table, and lays out the MZ image.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace image {

// A document the builder refuses. line and column count from 1; both are 0
// when the fault belongs to the document as a whole.
struct DocumentError : std::runtime_error {
    DocumentError(int line, int column, const std::string& what)
        : std::runtime_error(what), line(line), column(column) {}
    int line;
    int column;
};

// The room left for the stack between the image's end and the top of the segment.
constexpr uint16_t stack_reserve = 1024;

// Checks the raw bytes of a document and gives its text: CR LF line ends (a bare
// LF becomes CR LF), a last line end added where missing, one trailing 0x1A dropped.
std::vector<uint8_t> prepare_text(std::span<const uint8_t> raw);

// The document block for a prepared text whose block lies at block_address.
std::vector<uint8_t> make_block(std::span<const uint8_t> text, uint16_t block_address);

// The whole .EXE file: header, entry stub, listing block, viewer area, block.
// Throws DocumentError when the text leaves the stack less than stack_reserve.
std::vector<uint8_t> make_exe(std::span<const uint8_t> viewer_area, std::span<const uint8_t> text);

}  // namespace image
