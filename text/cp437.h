// SPDX-License-Identifier: MIT
// Code page 437, the PC's text screen character set, as one table used both
// ways: the glyph a byte shows (for terminals, pictures and text written out)
// and the byte that shows a character (for documents written in Unicode).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace text {

// The Unicode character that shows the byte's glyph. Every byte shows as a glyph,
// control bytes included; 0x00 is a blank.
char32_t cp437_glyph(uint8_t byte);

// A printable ASCII character that looks like the byte's glyph.
char cp437_lookalike(uint8_t byte);

// A code page 437 text in UTF-8: each byte as the character of its glyph, but
// CR and LF kept as line ends. Read as UTF-8, it gives the same bytes again.
std::string cp437_text_in_utf8(std::span<const uint8_t> text);

// The byte whose glyph the character is, if any. ASCII, control characters
// included, is itself; above it every glyph of the table counts, those of the
// control bytes too, and so do the few characters that editors write for the
// same glyph (β for ß, μ for µ, Ω OHM SIGN for Ω, ∑ for Σ and the like).
std::optional<uint8_t> cp437_byte(char32_t character);

}  // namespace text
