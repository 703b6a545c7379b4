// SPDX-License-Identifier: MIT-0
// Go to line (key N): asks for a line number on the status row and puts that
// line on row 1.
#pragma once

// The number grammar: zero to three leading spaces, then one to four digits,
// ended by a space, a NUL or the end of the field. A row for each of the four
// cells: what a space, a NUL, a digit and any other byte do while leading
// spaces are read, then the same once digits are. A digit in the fourth cell
// is the number's last, so the answer is accepted when the cells run out.
#define VIEWER_NUMBER_STEPS(X) X(skip_space, 0) X(append_digit, 1) X(accept, 2) X(reject, 3)
#define VIEWER_CELL_KINDS(X) X(space_cell, 0) X(empty_cell, 1) X(digit_cell, 2) X(other_cell, 3)
#define VIEWER_NUMBER_GRAMMAR(X)                                                          \
    X(skip_space, reject, append_digit, reject, skip_space, reject, append_digit, reject) \
    X(skip_space, reject, append_digit, reject, accept, accept, append_digit, reject)     \
    X(skip_space, reject, append_digit, reject, accept, accept, append_digit, reject)     \
    X(reject, reject, append_digit, reject, accept, accept, append_digit, reject)

#ifndef __ASSEMBLER__
#include "commands/command_loop.h"

RedrawLevel go_to_line();
#endif
