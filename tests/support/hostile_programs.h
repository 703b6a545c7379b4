// SPDX-License-Identifier: MIT
// Programs of a few instructions in place of the viewer, laid out as the
// builder lays out ours, so that every subcommand runs them: the careless and
// the hostile programs the tests attack the tool with, each a few dozen bytes
// before a one-line document.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace test_support {

// The program of these instructions, the first of them at the viewer's start.
std::vector<uint8_t> program_of(std::span<const uint8_t> code);

// Shows "Rk" and reads a key, then goes on with these instructions.
std::vector<uint8_t> after_a_key(std::initializer_list<uint8_t> then);

namespace hostile {

// A far call through a register, for which there is no such instruction: the
// emulator's CPU aborts on it, before it can call it invalid.
inline constexpr uint8_t breaks_the_emulator[] = {0xFF, 0xD8};

// Creates A.TXT, writes 64 KB into it 300 times, more than a run may write,
// and ends without closing it.
std::vector<uint8_t> fills_a_file();

// What a program does once it has saved its file.
enum class Then {
    breaks_the_emulator,  // as breaks_the_emulator
    runs_on,              // writes 64 KB to the screen (CON) again and again, each
                          // time some milliseconds of work: it never ends, nor
                          // waits for a key again
};

// Shows "Rk" and reads a key; then saves A.TXT, 65535 bytes, and goes on.
std::vector<uint8_t> saves_after_a_key(Then then);

// Shows "Rk" and reads a key, is busy for a while, then saves the three keys
// that come next in KEYS.TXT and ends.
std::vector<uint8_t> saves_three_keys();

}  // namespace hostile
}  // namespace test_support
