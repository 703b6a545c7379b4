// How the DOS file services read a name: an optional drive letter, then
// components split at '\' or '/', each checked as DOS checks a name and cut
// to 8.3 in capitals. The last component is either a file or a device.
// Freestanding, so that the simulated PC and the browser's module read names
// by these very rules.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace pc {

enum class Device : uint8_t { printer_1, printer_2, printer_3, null, console, serial };

// A component as DOS keeps it, NUL-terminated: "BASE" or "BASE.EXT".
struct ShortName {
    static constexpr size_t longest = 12;
    char text[longest + 1];
    uint8_t length;
};

// What the name's last component names.
struct NameEnd {
    bool is_device;
    Device device;  // when is_device
    ShortName file;  // otherwise
};

// One component from begin up to end; false for a name DOS refuses: an empty
// base (so "." and ".."), more than one dot, a control byte or one of the
// characters DOS keeps out of names.
bool read_short_name(const char* begin, const char* end, ShortName& name);

// The last component: a device's base name makes a device with any
// extension, with or without a trailing ':'; a file's name may have no ':'.
bool read_name_end(const char* begin, const char* end, NameEnd& last);

// Reads the name's length bytes. The drive letter is dropped and so is one
// separator after it: the one drive's root is the current folder, so
// "C:\X", "\X" and "X" name one file. Each folder's short name, from the root
// down, goes to take_folder, which returns false to refuse the name. Nothing
// may leave a folder: "." and ".." are refused like any bad component.
inline bool is_name_separator(char c) { return c == '\\' || c == '/'; }
inline bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

template <typename TakeFolder>
bool read_dos_name(const char* name, size_t length, TakeFolder&& take_folder, NameEnd& last) {
    const char* const end = name + length;
    if (length >= 2 && is_drive_letter(name[0]) && name[1] == ':') name += 2;
    if (name != end && is_name_separator(*name)) ++name;
    for (;;) {
        const char* separator = name;
        while (separator != end && !is_name_separator(*separator)) ++separator;
        if (separator == end) return read_name_end(name, end, last);
        ShortName folder;
        if (!read_short_name(name, separator, folder) || !take_folder(folder)) return false;
        name = separator + 1;
    }
}

}  // namespace pc
