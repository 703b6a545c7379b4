// SPDX-License-Identifier: MIT
// Reading a text screen as the tests read it: a row's characters, a cell's
// attribute.
#pragma once

#include "platform/pc/pc_machine.h"

#include <cstdint>
#include <string>

namespace test_support {

std::string row_text(const pc::ScreenSnapshot& screen, int row);  // the 80 characters
uint8_t attribute_at(const pc::ScreenSnapshot& screen, int row, int column);
std::string trimmed(std::string text);  // trailing blanks dropped

}  // namespace test_support
