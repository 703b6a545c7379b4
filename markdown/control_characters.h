// SPDX-License-Identifier: MIT
// The control characters of a Markdown file read as a text reads them, before
// the Markdown library reads the file: a run of them between two words is a
// space, and a line of nothing else is blank; every other one is left out
// where the text goes into HTML, which can carry none of them. They are
// never an error: the file's own reading warns of each at its line, code and
// HTML alike. The file keeps its lines and its bytes' places.
#pragma once

#include <string>
#include <string_view>

namespace markdown {

// The file with a space for each control byte that stands for one.
std::string with_controls_spaced(std::string_view markdown);

}  // namespace markdown
