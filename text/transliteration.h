// Plain stand-ins for characters that code page 437 has no glyph for, used
// only when the author asks for them (--transliterate).
#pragma once

#include <optional>
#include <string>

namespace text {

// The code page 437 bytes that stand for the character: dashes become "-", curly
// quotes straight ones, "…" three points, odd spaces a space, invisible marks
// nothing, a few symbols their usual spelling ("(C)", "->"), and a letter with a
// mark the code page lacks its bare letter. Nothing when none is well known.
std::optional<std::string> transliteration(char32_t character);

}  // namespace text
