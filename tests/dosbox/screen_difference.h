// SPDX-License-Identifier: MIT
// Where two text screens differ, row by row, for a test's failure message.
#pragma once

#include "platform/pc/pc_machine.h"

#include <string>
#include <string_view>

namespace dosbox_test {

// Empty when the screens and cursors are equal. Each differing row is named
// with its differing columns, shown in both versions, and its first differing
// cells are given as character/attribute in hex.
std::string screen_difference(const pc::ScreenSnapshot& first, std::string_view first_name,
                              const pc::ScreenSnapshot& second, std::string_view second_name);

}  // namespace dosbox_test
