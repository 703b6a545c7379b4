// How the DOS file services read a name: an optional drive letter, then
// components split at '\' or '/', each checked as DOS checks a name and cut
// to 8.3 in upper case. The last component is either a file or a device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pc {

enum class Device : uint8_t { printer_1, printer_2, printer_3, null, console, serial };

struct DosName {
    std::vector<std::string> folders;     // from the drive's root down, as host names
    std::variant<std::string, Device> last;  // a file's host name, or a device
    bool operator==(const DosName&) const = default;
};

// The drive letter is dropped: the sandbox is the only drive, and its root is
// the current folder, so "C:\X", "\X" and "X" name one file. Nothing else may
// leave a folder: "." and ".." are refused, like empty components and the
// characters DOS refuses in names. A device's base name makes a device with
// any extension, in any folder, with or without a trailing ':'.
std::optional<DosName> read_dos_name(std::string_view name);

}  // namespace pc
