// SPDX-License-Identifier: MIT
// Checking a document's raw bytes and turning them into the text the viewer
// reads: CR LF line ends, no control bytes, a line end after the last line.
#include "image/image_builder.h"

#include "document/document_block.h"
#include "services/ascii.h"

#include <cstdio>

namespace image {
namespace {

using line_break::cr;
using line_break::lf;
constexpr uint8_t end_of_file_mark = 0x1A;  // editors may leave one behind the text

std::string control_byte_message(uint8_t byte) {
    switch (byte) {
    case 0x00: return "NUL (0x00) is not allowed";
    case 0x09: return "tab (0x09) is not allowed; the viewer shows no tab stops, use spaces";
    case end_of_file_mark:
        return "control byte 0x1A is not allowed (an end-of-file mark is dropped only as the very last byte)";
    default: {
        char message[40];
        std::snprintf(message, sizeof message, "control byte 0x%02X is not allowed", byte);
        return message;
    }
    }
}

}  // namespace

PreparedText prepare_document(std::span<const uint8_t> raw) {
    PreparedText prepared;
    if (!raw.empty() && raw.back() == end_of_file_mark) raw = raw.first(raw.size() - 1);
    if (raw.empty()) {
        prepared.faults.push_back({0, 0, "the document is empty"});
        return prepared;
    }

    std::vector<uint8_t>& text = prepared.text;
    text.reserve(raw.size() + 2);
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const uint8_t byte = raw[i];
        if (byte == cr) {
            if (i + 1 == raw.size() || raw[i + 1] != lf)
                prepared.faults.push_back({line, column, "CR (0x0D) is not followed by LF"});
            ++column;
            continue;  // the LF behind it writes the whole line end
        }
        if (byte == lf) {
            text.push_back(cr);
            text.push_back(lf);
            ++line;
            column = 1;
            continue;
        }
        if (byte < ascii::first_printable) prepared.faults.push_back({line, column, control_byte_message(byte)});
        text.push_back(byte);
        ++column;
    }
    if (text.empty() || text.back() != lf) {
        text.push_back(cr);
        text.push_back(lf);
    }
    return prepared;
}

std::vector<uint8_t> prepare_text(std::span<const uint8_t> raw) {
    PreparedText prepared = prepare_document(raw);
    if (!prepared.faults.empty()) {
        const TextFault& first = prepared.faults.front();
        throw DocumentError(first.line, first.column, first.message);
    }
    return std::move(prepared.text);
}

}  // namespace image
