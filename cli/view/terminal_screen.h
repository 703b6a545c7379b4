// SPDX-License-Identifier: MIT
// The terminal as the PC's screen and keyboard: a curses session that shows the
// 80x25 cells at its top left and reads keys. The terminal is given back as it
// was on every way out: the destructor, and the signals that end the process
// (host/signal_cleanup.h).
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

// What a wait for the terminal's input gave.
struct TerminalInput {
    enum class Kind {
        key,      // a key was typed
        redraw,   // the terminal was resized or came back from a stop: show again
        watched,  // the descriptor watched beside the terminal is readable
    };
    Kind kind;
    TerminalKey key{};
};

struct TerminalSize {
    int columns;
    int rows;
};

class TerminalScreen {
public:
    TerminalScreen();
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Whether the terminal holds the 80x25 screen; if not, show() says so instead.
    bool big_enough() const;
    TerminalSize size() const;

    void show(const pc::Cells& cells, pc::Cursor cursor);

    // Waits for a key, or until watched (a descriptor; -1 for none) can be
    // read, whichever comes first; a key that came first is taken first.
    TerminalInput wait_for_input(int watched = -1);

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace view
