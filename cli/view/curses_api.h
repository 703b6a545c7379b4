// SPDX-License-Identifier: MIT
// ncurses with functions in place of its function-like macros: macros named
// clear(), erase() or move() would capture the standard library's members.
#pragma once

#define NCURSES_NOMACROS
#include <curses.h>
