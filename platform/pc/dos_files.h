// The program's DOS handles: files of the sandbox folder, the printers'
// capture files, and the devices that discard what they get or show it.
#pragma once

#include "services/dos_names.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace pc {

// What went to printer 1, 2 or 3 is appended to this file in the sandbox. DOS
// upper-cases every name, so no DOS name ever reaches it.
std::string printer_capture_name(int printer);

class DosFiles {
public:
    // The sandbox is opened once; when it cannot be, every create and open fails.
    explicit DosFiles(const std::filesystem::path& sandbox);

    // Handles run from 5 (0 to 4 are DOS's standard handles, which the viewer
    // never uses and which are not served here) to 19, the last entry of a
    // program's handle table; the lowest free one is given. A failure gives
    // nothing and leaves the sandbox as it was.
    std::optional<uint16_t> create(std::string_view name);  // a new or emptied file, or a device
    std::optional<uint16_t> open(std::string_view name);    // an existing file or a device, at its start

    // At most 0xFFFF bytes from the present position; the count written, short
    // when the host refuses the rest. No bytes cut a file at the present position.
    // Nothing for an unknown handle or for the console, which the caller shows.
    std::optional<uint16_t> write(uint16_t handle, std::span<const uint8_t> data);
    bool is_console(uint16_t handle) const;
    bool close(uint16_t handle);

private:
    // Closes the host file it holds when it goes.
    class Descriptor {
    public:
        explicit Descriptor(int fd = -1) : fd_(fd) {}
        Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
        Descriptor& operator=(Descriptor&& other) noexcept;
        ~Descriptor();
        int get() const { return fd_; }
        bool valid() const { return fd_ >= 0; }

    private:
        int fd_;
    };

    enum class Kind : uint8_t { file, printer, discard, console };
    struct OpenFile {
        Kind kind;
        Descriptor host;  // for a file or a printer
    };

    std::optional<uint16_t> open_name(std::string_view name, bool create);
    // A plain file of folder, never through a symbolic link, emptied if asked
    // once it is known to be fit. A file with more than one hard link is refused
    // as a symbolic link is: one of its other names may lie outside the
    // sandbox. A named pipe or a device, which could stall the run, is refused.
    static Descriptor open_file(int folder, const char* name, int flags, bool empty);
    std::optional<OpenFile> open_device(Device device) const;
    std::optional<uint16_t> free_handle() const;

    Descriptor sandbox_;
    std::map<uint16_t, OpenFile> open_;
};

}  // namespace pc
