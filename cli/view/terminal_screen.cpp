// SPDX-License-Identifier: MIT
#include "cli/view/terminal_screen.h"

#include "cli/view/curses_api.h"
#include "cli/view/pc_colours.h"
#include "host/signal_cleanup.h"
#include "services/key_codes.h"
#include "text/cp437.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <string>

#include <cerrno>

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace view {
namespace {

// Short enough that a lone Esc acts at once, long enough for the keys a
// terminal sends as Esc sequences to arrive whole.
constexpr int escape_delay_ms = 25;

// curses wants the user's character set; the previous choice comes back at the end.
class LocaleChoice {
public:
    LocaleChoice() : previous_(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, ""); }
    ~LocaleChoice() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    LocaleChoice(const LocaleChoice&) = delete;
    LocaleChoice& operator=(const LocaleChoice&) = delete;

    static bool unicode() { return std::string_view(nl_langinfo(CODESET)) == "UTF-8"; }

private:
    std::string previous_;
};

// In raw mode the keyboard sends no signals, but other processes may.
void give_the_terminal_back(const void*) { endwin(); }

// Job control: Ctrl-Z's SIGTSTP from a shell, and SIGCONT when fg brings the
// view back. The handlers only note the signal; the key wait acts on it, so
// that curses is never called inside a handler, and the terminal's modes are
// all set again before the next key is read. Both signals stay blocked but
// in the key wait itself, which takes them atomically with its poll: one that
// comes while the program runs or curses draws waits for it instead of
// slipping in just before the poll and being noticed only after a key.
volatile sig_atomic_t suspend_asked = 0;
volatile sig_atomic_t continued = 0;

extern "C" void note_suspend(int) { suspend_asked = 1; }
extern "C" void note_continued(int) { continued = 1; }

class JobControlGuard {
public:
    JobControlGuard() {
        suspend_asked = 0;
        continued = 0;
        install(SIGTSTP, note_suspend, &previous_suspend_);
        install(SIGCONT, note_continued, &previous_continue_);
        sigset_t job_signals;
        sigemptyset(&job_signals);
        sigaddset(&job_signals, SIGTSTP);
        sigaddset(&job_signals, SIGCONT);
        sigprocmask(SIG_BLOCK, &job_signals, &waiting_mask_);
        sigdelset(&waiting_mask_, SIGTSTP);
        sigdelset(&waiting_mask_, SIGCONT);
    }
    ~JobControlGuard() {
        sigprocmask(SIG_SETMASK, &waiting_mask_, nullptr);
        sigaction(SIGTSTP, &previous_suspend_, nullptr);
        sigaction(SIGCONT, &previous_continue_, nullptr);
    }
    JobControlGuard(const JobControlGuard&) = delete;
    JobControlGuard& operator=(const JobControlGuard&) = delete;

    // The mask of the key wait: the job control signals let through.
    static const sigset_t* waiting_mask() { return &waiting_mask_; }

    // Stops the process as SIGTSTP's own action does, until SIGCONT, whose
    // handler runs as the process goes on.
    static void stop() {
        struct sigaction ours {};
        struct sigaction stop_action {};
        stop_action.sa_handler = SIG_DFL;
        sigemptyset(&stop_action.sa_mask);
        sigaction(SIGTSTP, &stop_action, &ours);
        sigset_t blocked;
        sigprocmask(SIG_SETMASK, &waiting_mask_, &blocked);
        raise(SIGTSTP);
        sigprocmask(SIG_SETMASK, &blocked, nullptr);
        sigaction(SIGTSTP, &ours, nullptr);
    }

private:
    // No SA_RESTART: the key wait's poll returns at once to act on it.
    static void install(int signal_number, void (*handler)(int), struct sigaction* previous) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, previous);
    }

    static inline sigset_t waiting_mask_{};
    struct sigaction previous_suspend_ {};
    struct sigaction previous_continue_ {};
};

SCREEN* open_terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) throw TerminalError("needs a terminal to show the screen");
    SCREEN* const screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) throw TerminalError("cannot drive this type of terminal (see TERM)");
    // A terminal that only prints lines, as TERM=dumb, could not show the screen.
    const char* const cursor_address = tigetstr("cup");
    if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(screen);
        throw TerminalError("this type of terminal cannot place the cursor (see TERM)");
    }
    return screen;
}

Palette set_up_colours() {
    if (has_colors()) start_color();
    const Palette palette = choose_palette(has_colors(), COLORS, COLOR_PAIRS);
    if (palette == Palette::monochrome) return palette;
    for (int attribute = 0; attribute < 0x80; ++attribute) {
        const CursesLook look = curses_look(static_cast<uint8_t>(attribute), palette);
        if (look.pair == 0) {
            assume_default_colors(look.foreground, look.background);
        } else {
            init_pair(look.pair, look.foreground, look.background);
        }
    }
    return palette;
}

}  // namespace

struct TerminalScreen::Session {
    // Members end in reverse order: curses first, then the signal handlers, then the locale.
    // The job control handlers come before curses, which then leaves SIGTSTP to them.
    LocaleChoice locale;
    host::SignalCleanup given_back_on_signal{give_the_terminal_back, nullptr};
    JobControlGuard job_control;
    SCREEN* screen = open_terminal();
    bool unicode = LocaleChoice::unicode();
    Palette palette = Palette::monochrome;

    Session() {
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        intrflush(stdscr, FALSE);
        set_escdelay(escape_delay_ms);
        palette = set_up_colours();
    }

    // After Ctrl-Z the terminal is the shell's until fg; after any stop the
    // shell may have changed its modes. Either way the modes are set again
    // and the whole screen drawn anew. Whether there was anything to do.
    static bool came_back_from_a_stop() {
        if (!suspend_asked && !continued) return false;
        if (suspend_asked) {
            suspend_asked = 0;
            endwin();
            JobControlGuard::stop();
        }
        continued = 0;
        reset_prog_mode();
        clearok(curscr, TRUE);
        refresh();
        // curses believes the keypad's mode still set and would send it only
        // after the next key, which the terminal then sends in the other mode.
        const char* const keypad_mode = tigetstr("smkx");
        if (keypad_mode != nullptr && keypad_mode != reinterpret_cast<char*>(-1)) putp(keypad_mode);
        std::fflush(stdout);
        return true;
    }

    // Waits until a key can be read, watched can be read, or something the
    // caller must act on first (a resize, a stop) has come.
    static TerminalInput::Kind input_ready(int watched) {
        std::array<pollfd, 2> inputs{{{STDIN_FILENO, POLLIN, 0}, {watched, POLLIN, 0}}};
        for (;;) {
            const int ready = ppoll(inputs.data(), watched < 0 ? 1 : 2, nullptr, JobControlGuard::waiting_mask());
            if (ready > 0) return inputs[0].revents != 0 ? TerminalInput::Kind::key : TerminalInput::Kind::watched;
            if (ready < 0 && errno != EINTR) throw TerminalError("cannot wait for the terminal's input");
            if (came_back_from_a_stop() || caught_up_with_resize()) return TerminalInput::Kind::redraw;
        }
    }
    ~Session() {
        endwin();
        delscreen(screen);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void draw_cell(int row, int column, pc::Cell cell) const {
        const CursesLook look = curses_look(cell.attribute, palette);
        const wchar_t glyph[] = {
            unicode ? static_cast<wchar_t>(text::cp437_glyph(cell.character)) : static_cast<wchar_t>(text::cp437_lookalike(cell.character)),
            L'\0'};
        cchar_t shown;
        setcchar(&shown, glyph, look.attributes, look.pair, nullptr);
        // The bottom right cell reports that the cursor cannot move on; it is drawn all the same.
        mvadd_wch(row, column, &shown);
    }

    // In short lines, which even a narrow terminal shows unbroken.
    void draw_too_small() const {
        const std::string size = std::to_string(getmaxx(stdscr)) + "x" + std::to_string(getmaxy(stdscr));
        const std::string lines[] = {
            "This terminal is " + size + ".",
            "selfdoc view needs 80x25 or more.",
            "Make it larger, or press Esc to leave.",
            "Ctrl-] leaves at any time.",
        };
        for (int row = 0; const std::string& line : lines) mvaddstr(row++, 0, line.c_str());
    }

    // A resize signalled while curses is busy drawing can slip past it, so the
    // terminal's own size is checked before each wait.
    static bool caught_up_with_resize() {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
        if (!is_term_resized(size.ws_row, size.ws_col)) return false;
        resizeterm(size.ws_row, size.ws_col);
        return true;
    }

    // Alt with a key reaches the terminal as Esc followed at once by that key.
    TerminalKey after_escape() const {
        nodelay(stdscr, TRUE);
        wint_t next = 0;
        const int kind = get_wch(&next);
        nodelay(stdscr, FALSE);
        if (kind == OK) {
            const TerminalKey alt{static_cast<int>(next), false, true};
            if (pc_key(alt)) return alt;
            unget_wch(static_cast<wchar_t>(next));
        } else if (kind == KEY_CODE_YES) {
            ungetch(static_cast<int>(next));
        }
        return TerminalKey{character::escape};
    }
};

TerminalScreen::TerminalScreen() : session_(std::make_unique<Session>()) {}

TerminalScreen::~TerminalScreen() = default;

bool TerminalScreen::big_enough() const {
    return getmaxy(stdscr) >= pc::screen_rows && getmaxx(stdscr) >= pc::screen_columns;
}

TerminalSize TerminalScreen::size() const { return {getmaxx(stdscr), getmaxy(stdscr)}; }

void TerminalScreen::show(const pc::Cells& cells, pc::Cursor cursor) {
    erase();
    if (big_enough()) {
        for (int row = 0; row < pc::screen_rows; ++row) {
            for (int column = 0; column < pc::screen_columns; ++column) {
                session_->draw_cell(row, column, cells[row * pc::screen_columns + column]);
            }
        }
        // The program may put its cursor off the screen, as the BIOS lets it.
        const bool cursor_shown = cursor.row < pc::screen_rows && cursor.column < pc::screen_columns;
        curs_set(cursor_shown ? 1 : 0);
        if (cursor_shown) move(cursor.row, cursor.column);
    } else {
        session_->draw_too_small();
    }
    refresh();
}

TerminalInput TerminalScreen::wait_for_input(int watched) {
    constexpr TerminalInput redraw{TerminalInput::Kind::redraw};
    if (Session::came_back_from_a_stop() || Session::caught_up_with_resize()) return redraw;
    // What curses holds already is read without a wait; else the wait is
    // this one's, which a stop or a resize interrupts.
    wint_t code = 0;
    nodelay(stdscr, TRUE);
    int kind = get_wch(&code);
    nodelay(stdscr, FALSE);
    if (kind == ERR) {
        const TerminalInput::Kind ready = Session::input_ready(watched);
        if (ready != TerminalInput::Kind::key) return {ready};
        kind = get_wch(&code);
    }
    if (kind == ERR) throw TerminalError("the terminal's input has ended");
    if (kind == KEY_CODE_YES) {
        if (code == KEY_RESIZE) return redraw;
        return {TerminalInput::Kind::key, TerminalKey{static_cast<int>(code), true}};
    }
    if (code == character::escape) return {TerminalInput::Kind::key, session_->after_escape()};
    return {TerminalInput::Kind::key, TerminalKey{static_cast<int>(code)}};
}

}  // namespace view
