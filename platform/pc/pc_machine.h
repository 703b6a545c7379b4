// The simulated PC: the 80x25 text screen, its cursor, the keyboard queue and
// the DOS files of a sandbox folder. It carries the semantics of every BIOS and
// DOS service the viewer uses, written once: the host build of the viewer core
// calls it directly (pc_services.cpp), the emulator's interrupt hook decodes the
// registers and calls the same members.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

struct Cell {
    uint8_t character = 0x20;
    uint8_t attribute = 0x07;
    bool operator==(const Cell&) const = default;
};

using Cells = std::array<Cell, screen_rows * screen_columns>;

struct Cursor {
    uint8_t row = 0;
    uint8_t column = 0;
    bool operator==(const Cursor&) const = default;
};

// What the screen showed when the viewer asked for a key.
struct ScreenSnapshot {
    Cells cells;
    Cursor cursor;
    bool operator==(const ScreenSnapshot&) const = default;
};

struct Key {
    uint8_t scan = 0;
    uint8_t character = 0;
};

class Machine {
public:
    // DOS file names resolve inside sandbox; nothing outside it is reached.
    explicit Machine(std::filesystem::path sandbox);

    // Screen. A new machine shows blanks in 0x07 with the cursor at 0,0.
    const Cells& cells() const { return cells_; }
    Cell cell(int row, int column) const { return cells_[row * screen_columns + column]; }
    Cursor cursor() const { return cursor_; }
    ScreenSnapshot snapshot() const { return {cells_, cursor_}; }

    // BIOS video, interrupt 10h, page 0.
    void set_cursor(uint8_t row, uint8_t column);                        // 02h
    void scroll_up(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
                   uint8_t bottom, uint8_t right);                        // 06h; 0 lines clears
    void scroll_down(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
                     uint8_t bottom, uint8_t right);                      // 07h; 0 lines clears
    void write_cells(uint8_t character, uint8_t attribute, uint16_t count); // 09h
    void teletype(uint8_t character);                                     // 0Eh

    // Keyboard, interrupt 16h function 00h. take_key gives nothing when the
    // queue is empty; the caller then waits (the host core suspends, the
    // emulator stops). Each key taken first shows the screen to the observer.
    void push_key(Key key);
    bool key_waiting() const { return !keys_.empty(); }
    std::optional<Key> take_key();
    void on_key_read(std::function<void(const ScreenSnapshot&)> observer) { observer_ = std::move(observer); }

    // DOS, interrupt 21h. display_string takes the bytes before the '$'.
    void display_string(std::span<const uint8_t> text);                   // 09h
    std::optional<uint16_t> create_file(std::string_view name);           // 3Ch
    std::optional<uint16_t> open_file(std::string_view name);             // 3Dh, read and write
    std::optional<uint16_t> write_file(uint16_t handle, std::span<const uint8_t> data); // 40h; 0 bytes cuts
    bool close_file(uint16_t handle);                                     // 3Eh

    // What went to each printer device ("LPT1", "LPT2"; "PRN" is LPT1), as the
    // capture files in the sandbox hold it.
    std::filesystem::path printer_capture(int printer) const;
    const std::filesystem::path& sandbox() const { return sandbox_; }

private:
    // (implementation members)
    Cells cells_{};
    Cursor cursor_{};
    std::deque<Key> keys_;
    std::function<void(const ScreenSnapshot&)> observer_;
    std::filesystem::path sandbox_;
};

}  // namespace pc
