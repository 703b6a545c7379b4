// SPDX-License-Identifier: MIT-0
// How the DOS file services read a name: an optional drive letter, then
// components split at '\' or '/', each checked as DOS checks a name and cut
// to 8.3 in capitals. The last component is either a file or a device.
// Freestanding, so that the simulated PC and the browser's module read names
// by these very rules.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "services/ascii.h"

namespace pc {

enum class Device : uint8_t { printer_1, printer_2, printer_3, null, console, serial };

// A component as DOS keeps it, NUL-terminated: "BASE" or "BASE.EXT", each
// part cut to its length.
constexpr size_t base_length = 8;
constexpr size_t extension_length = 3;
struct ShortName {
    static constexpr size_t longest = base_length + 1 + extension_length;
    char text[longest + 1];
    uint8_t length;
};

// What the name's last component names.
struct NameEnd {
    bool is_device;
    Device device;  // when is_device
    ShortName file;  // otherwise
};

// Whether DOS takes the byte in a name: any byte but the control bytes, the
// space, the wildcards * and ?, and the characters at which DOS's
// file-character table ends a name: " + , / : ; < = > [ \ ] |. DEL (0x7F) and
// the bytes from 0x80 up are taken. The dot, which the table lists as well,
// parts the base from the extension.
bool is_name_character(char c);

// One component from begin up to end; false for a name DOS refuses: an empty
// base (so "." and ".."), more than one dot or a byte DOS does not take.
bool read_short_name(const char* begin, const char* end, ShortName& name);

// Whether a component DOS reads keeps every character: a base of at most
// eight and an extension of at most three.
bool fits_short_name(const char* begin, const char* end);

// The last component: a device's base name makes a device with any
// extension, with or without a trailing ':'; a file's name may have no ':'.
bool read_name_end(const char* begin, const char* end, NameEnd& last);

// Reads the name's length bytes. The drive letter is dropped and so is one
// separator after it: the one drive's root is the current folder, so
// "C:\X", "\X" and "X" name one file. Each folder's short name, from the root
// down, goes to take_folder, which returns false to refuse the name. Nothing
// may leave a folder: "." and ".." are refused like any bad component.
inline bool is_name_separator(char c) { return c == '\\' || c == '/'; }
inline bool is_drive_letter(char c) { return ascii::is_upper(c) || ascii::is_lower(c); }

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
