// SPDX-License-Identifier: MIT-0
// Go to line (key N): asks for a line number on the status row and puts that
// line on row 1.
#pragma once
#include "commands/command_loop.h"

RedrawLevel go_to_line();
