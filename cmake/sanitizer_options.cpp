// SPDX-License-Identifier: MIT
// The sanitizers' defaults for every program of a sanitizer build, so that a
// test run by hand behaves as in the test command.
extern "C" {

// Unicorn keeps 512 bytes for good when translated code writes a page it has
// translated, and never frees them; that leak is its own, not ours.
const char* __lsan_default_suppressions() { return "leak:libunicorn\n"; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }

}
