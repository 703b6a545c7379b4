// SPDX-License-Identifier: MIT
// Puts a self-displaying program together: checks and normalises a document's
// text, makes its block and line table, and lays out the MZ image.
#pragma once

#include <cstdint>
#include <optional>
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

// A fault that keeps the builder from taking a document. line and column count
// from 1 (the column in bytes of the line); both are 0 when the fault belongs
// to the document as a whole.
struct TextFault {
    int line;
    int column;
    std::string message;
};

// The room left for the stack between the image's end and the top of the segment.
constexpr uint16_t stack_reserve = 1024;

// A document's text and every fault found in it, in the order of the text.
struct PreparedText {
    std::vector<uint8_t> text;
    std::vector<TextFault> faults;
};

// Checks the raw bytes of a document and gives its text: CR LF line ends (a bare
// LF becomes CR LF), a last line end added where missing, one trailing 0x1A dropped.
PreparedText prepare_document(std::span<const uint8_t> raw);

// The text of a document known to be sound; throws DocumentError at its first fault.
std::vector<uint8_t> prepare_text(std::span<const uint8_t> raw);

// The bytes a prepared text's block may take behind a viewer area of this
// size, and the bytes it takes.
struct DocumentRoom {
    std::size_t room;
    std::size_t needed;
};
DocumentRoom document_room(std::size_t viewer_size, std::span<const uint8_t> text);

// A text too large for the segment, placed at its first byte that does not fit.
std::optional<TextFault> size_fault(std::size_t viewer_size, std::span<const uint8_t> text);

// The document block for a prepared text whose block lies at block_address.
std::vector<uint8_t> make_block(std::span<const uint8_t> text, uint16_t block_address);

// The whole .EXE file: header, entry stub, listing block, viewer area, block.
// Throws DocumentError with the size fault when the text does not fit.
std::vector<uint8_t> make_exe(std::span<const uint8_t> viewer_area, std::span<const uint8_t> text);

}  // namespace image
