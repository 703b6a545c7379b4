// SPDX-License-Identifier: MIT
// Documents as authors write them, and as few would: colour codes of every
// form, anchors of every name, tildes doubled and alone, lines from empty to
// past the farthest sideways view, every byte from 0x20 to 0xFF, one line or
// as many as the builder takes.
#pragma once

#include "tests/random/dice.h"

#include <cstddef>
#include <string>

namespace random_case {

// A document's raw bytes, as an author's file holds them (LF or CR LF line
// ends, at times no last line end or a trailing 0x1A). room is what its text
// with CR LF line ends and its line table may take together.
std::string random_document(Dice& dice, std::size_t room);

}  // namespace random_case
