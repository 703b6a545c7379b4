// SPDX-License-Identifier: MIT-0
// Print or save (key T): sends the whole text as stored, codes and line ends
// included, to a printer device or a file named at the prompt.
#pragma once
#include "commands/command_loop.h"

RedrawLevel print_or_save();
