// SPDX-License-Identifier: MIT
// The simulated PC: the 80x25 text screen, its cursor, the keyboard queue and
// the DOS files of a sandbox folder. It carries the semantics of every BIOS and
// DOS service the viewer uses, written once: the host build of the viewer core
// calls it directly (pc_services.cpp), the emulator's interrupt hook decodes the
// registers and calls the same members.
#pragma once

#include "platform/pc/dos_files.h"
#include "services/text_screen.h"

#include <array>
#include <bitset>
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

using Cells = std::array<Cell, screen_cells>;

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
    // The policy says what the program may do to the files there.
    explicit Machine(std::filesystem::path sandbox, FolderPolicy policy = FolderPolicy::plain);

    // Screen. A new machine shows blanks in 0x07 with the cursor at 0,0.
    const Cells& cells() const { return cells_; }
    Cell cell(int row, int column) const { return cells_[row * screen_columns + column]; }
    Cursor cursor() const { return cursor_; }
    ScreenSnapshot snapshot() const { return {cells_, cursor_}; }

    // BIOS video, interrupt 10h, page 0, by the rules of text_screen.h.
    void set_cursor(uint8_t row, uint8_t column);                        // 02h
    void scroll_up(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
                   uint8_t bottom, uint8_t right);                        // 06h; 0 lines clears
    void scroll_down(uint8_t lines, uint8_t fill, uint8_t top, uint8_t left,
                     uint8_t bottom, uint8_t right);                      // 07h; 0 lines clears
    void write_cells(uint8_t character, uint8_t attribute, uint16_t count); // 09h
    void teletype(uint8_t character);                                     // 0Eh
    // The video calls that move the cursor or change cells, so far: how much
    // a command drew, the same on both builds.
    uint64_t video_calls() const { return video_calls_; }
    // The rows whose cells a video call wrote since the last key was taken:
    // what a command drew, as the reader would see it flicker.
    std::bitset<screen_rows> rows_drawn() const { return rows_drawn_; }

    // Keyboard, interrupt 16h function 00h. take_key gives nothing when the
    // queue is empty; the caller then waits (the host core suspends, the
    // emulator stops). Each key taken first shows the screen to the observer.
    void push_key(Key key);
    bool key_waiting() const { return !keys_.empty(); }
    std::optional<Key> take_key();
    void on_key_read(std::function<void(const ScreenSnapshot&)> observer) { observer_ = std::move(observer); }

    // DOS, interrupt 21h. display_string takes the bytes before the '$' and
    // shows them as teletype does, as does a write to CON. Names resolve as
    // read_dos_name reads them; handles and devices are DosFiles'.
    void display_string(std::span<const uint8_t> text);                   // 09h
    std::optional<uint16_t> create_file(std::string_view name);           // 3Ch
    // Makes every create fail, as a disk that refuses one would, so that a
    // program's way round it (opening the file instead) can be tried.
    void refuse_creates(bool refuse) { creates_refused_ = refuse; }
    std::optional<uint16_t> open_file(std::string_view name);             // 3Dh, read and write
    // The error code (AX) of the last create or open that failed.
    DosError file_error() const { return file_error_; }
    std::optional<uint16_t> write_file(uint16_t handle, std::span<const uint8_t> data); // 40h; 0 bytes cuts
    bool close_file(uint16_t handle);                                     // 3Eh
    const DosFiles& files() const { return files_; }
    // The create, open, write and close calls so far, served or refused.
    uint64_t file_calls() const { return file_calls_; }

    // What went to each printer device ("LPT1", "LPT2"; "PRN" is LPT1), as the
    // capture files in the sandbox hold it; printer is 1, 2 or 3.
    std::filesystem::path printer_capture(int printer) const;
    const std::filesystem::path& sandbox() const { return sandbox_; }

private:
    void note_drawn(RowsWritten rows);
    std::optional<uint16_t> handle_or_error(std::optional<uint16_t> handle);

    Cells cells_{};
    Cursor cursor_{};
    uint64_t video_calls_ = 0;
    std::bitset<screen_rows> rows_drawn_;
    uint64_t file_calls_ = 0;
    bool creates_refused_ = false;
    DosError file_error_ = DosError::file_not_found;
    std::deque<Key> keys_;
    std::function<void(const ScreenSnapshot&)> observer_;
    std::filesystem::path sandbox_;
    DosFiles files_;
};

}  // namespace pc
