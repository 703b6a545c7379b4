// SPDX-License-Identifier: MIT
// Documents made for tests.
#pragma once

#include <string>

namespace viewer_test {

// "line 1" to "line <count>", each on its own line: N = count + 1.
std::string numbered_lines(int count);

// A document made from a seed, so that a failure comes back: up to 300 lines
// of printable bytes (0x7F too) and bytes 0x80 to 0xFF, with lone and doubled
// tildes, colour codes and anchors among them, empty lines too; LF line ends.
std::string random_document(unsigned seed);

}  // namespace viewer_test
