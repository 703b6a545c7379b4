// SPDX-License-Identifier: MIT
// The document as the reader sees it on the screen: the stored text with
// the bytes that only the markup takes left out (colour codes, anchors, the
// tilde a doubled one or a lost one leaves), and the colour each code sets,
// as the host's one model of how the viewer reads markup finds them. The
// page's text view and its paper show the text so, and the page itself
// reads no markup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace web {

struct TextCut {
    std::size_t place;   // of the first byte left out, in the text
    std::size_t length;  // bytes left out
    std::optional<uint8_t> attribute;  // what the last colour code among them sets
    bool operator==(const TextCut&) const = default;
};

// In the text's order, none touching the next; the text is CR LF lines.
std::vector<TextCut> markup_cuts(std::span<const uint8_t> text);

}  // namespace web
