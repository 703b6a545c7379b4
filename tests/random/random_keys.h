// SPDX-License-Identifier: MIT
// Key scripts as readers press them, and as nobody would: every command and
// every editor key, prompts with typed text ended by Enter or Esc or not at
// all, saves to new names, to names that exist and to devices, and keys that
// are no command.
#pragma once

#include "platform/pc/pc_machine.h"
#include "tests/random/dice.h"
#include "tests/support/temporary_folder.h"

#include <cstdint>
#include <span>
#include <vector>

namespace random_case {

// Keys for a document whose stored text is text, with files in the sandbox.
std::vector<pc::Key> random_keys(Dice& dice, std::span<const uint8_t> text, const test_support::FolderFiles& files);

// Files a sandbox may hold before the run, some longer than the text.
test_support::FolderFiles random_files(Dice& dice, std::size_t text_length);

}  // namespace random_case
