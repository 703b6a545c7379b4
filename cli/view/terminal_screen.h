// SPDX-License-Identifier: MIT
// The terminal as the PC's screen and keyboard: a curses session that shows the
// 80x25 cells at its top left and reads keys. The terminal is given back as it
// was on every way out: the destructor, and the signals that end the process.
#pragma once

#include "cli/view/key_mapping.h"
#include "platform/pc/pc_machine.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace view {

// The terminal cannot be used: no terminal at all, or one curses does not know.
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TerminalScreen {
public:
    TerminalScreen();
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Whether the terminal holds the 80x25 screen; if not, show() says so instead.
    bool big_enough() const;

    void show(const pc::Cells& cells, pc::Cursor cursor);

    // Waits for a key. Gives nothing when the terminal was resized: show again.
    std::optional<TerminalKey> read_key();

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace view
