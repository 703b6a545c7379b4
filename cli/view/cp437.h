// The code page 437 glyphs of the PC's text screen, for a terminal that can show
// them all (Unicode) and for one that cannot (ASCII look-alikes).
#pragma once

#include <cstdint>

namespace view {

// The Unicode character that shows the byte's glyph. Every byte shows as a glyph,
// control bytes included; 0x00 is a blank.
char32_t cp437_glyph(uint8_t byte);

// A printable ASCII character that looks like the byte's glyph.
char cp437_lookalike(uint8_t byte);

}  // namespace view
