#include "cli/view/terminal_screen.h"

#include "cli/view/curses_api.h"
#include "cli/view/pc_colours.h"
#include "services/key_codes.h"
#include "text/cp437.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <string>

#include <langinfo.h>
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

extern "C" void restore_terminal_and_end(int signal_number) {
    endwin();
    // SA_RESETHAND has put the default action back: the signal ends the process
    // as soon as this handler returns.
    raise(signal_number);
}

// In raw mode the keyboard sends no signals, but other processes may.
class SignalGuard {
public:
    SignalGuard() {
        struct sigaction action {};
        action.sa_handler = restore_terminal_and_end;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < ending_signals.size(); ++i) sigaction(ending_signals[i], &action, &previous_[i]);
    }
    ~SignalGuard() {
        for (std::size_t i = 0; i < ending_signals.size(); ++i) sigaction(ending_signals[i], &previous_[i], nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    static constexpr std::array<int, 4> ending_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    std::array<struct sigaction, ending_signals.size()> previous_{};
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
    LocaleChoice locale;
    SignalGuard signals;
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

std::optional<TerminalKey> TerminalScreen::read_key() {
    if (Session::caught_up_with_resize()) return std::nullopt;
    wint_t code = 0;
    const int kind = get_wch(&code);
    if (kind == ERR) throw TerminalError("the terminal's input has ended");
    if (kind == KEY_CODE_YES) {
        if (code == KEY_RESIZE) return std::nullopt;
        return TerminalKey{static_cast<int>(code), true};
    }
    if (code == character::escape) return session_->after_escape();
    return TerminalKey{static_cast<int>(code)};
}

}  // namespace view
