#include "platform/pc/dos_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pc {
namespace {

constexpr uint16_t first_handle = 5;
constexpr uint16_t handle_table_size = 20;
constexpr mode_t new_file_mode = 0666;  // narrowed by the host's umask

// Every step is one component opened relative to the folder before it, and
// none follows a symlink: a name cannot lead out of the sandbox, even through
// a link placed inside it.
constexpr int walk_flags = O_NOFOLLOW | O_CLOEXEC;

}  // namespace

std::string printer_capture_name(int printer) { return "lpt" + std::to_string(printer) + ".out"; }

DosFiles::Descriptor& DosFiles::Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        if (valid()) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DosFiles::Descriptor::~Descriptor() {
    if (valid()) ::close(fd_);
}

DosFiles::DosFiles(const std::filesystem::path& sandbox)
    : sandbox_(::open(sandbox.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

std::optional<uint16_t> DosFiles::create(std::string_view name) { return open_name(name, true); }

std::optional<uint16_t> DosFiles::open(std::string_view name) { return open_name(name, false); }

std::optional<uint16_t> DosFiles::open_name(std::string_view name, bool create) {
    std::vector<std::string> folders;
    NameEnd last;
    const bool readable = read_dos_name(
        name.data(), name.size(),
        [&](const ShortName& folder) {
            folders.emplace_back(folder.text, folder.length);
            return true;
        },
        last);
    // The handle is found first, so that a create that cannot be served empties nothing.
    const std::optional<uint16_t> handle = free_handle();
    if (!readable || !handle || !sandbox_.valid()) return std::nullopt;

    Descriptor folder;
    int at = sandbox_.get();
    for (const std::string& step : folders) {
        Descriptor next(::openat(at, step.c_str(), O_RDONLY | O_DIRECTORY | walk_flags));
        if (!next.valid()) return std::nullopt;
        folder = std::move(next);
        at = folder.get();
    }

    std::optional<OpenFile> file;
    if (last.is_device) {
        file = open_device(last.device);
    } else {
        Descriptor host = open_file(at, last.file.text, O_RDWR | (create ? O_CREAT : 0), create);
        if (host.valid()) file = OpenFile{Kind::file, std::move(host)};
    }
    if (!file) return std::nullopt;
    open_.emplace(*handle, std::move(*file));
    return handle;
}

std::optional<DosFiles::OpenFile> DosFiles::open_device(Device device) const {
    switch (device) {
    case Device::printer_1:
    case Device::printer_2:
    case Device::printer_3: {
        const int printer = static_cast<int>(device) - static_cast<int>(Device::printer_1) + 1;
        Descriptor capture = open_file(sandbox_.get(), printer_capture_name(printer).c_str(),
                                       O_WRONLY | O_CREAT | O_APPEND, false);
        if (!capture.valid()) return std::nullopt;
        return OpenFile{Kind::printer, std::move(capture)};
    }
    case Device::console: return OpenFile{Kind::console, Descriptor()};
    case Device::null:
    case Device::serial: return OpenFile{Kind::discard, Descriptor()};
    }
    return std::nullopt;
}

DosFiles::Descriptor DosFiles::open_file(int folder, const char* name, int flags, bool empty) {
    // O_NONBLOCK: opening a named pipe must not wait for a reader; on a plain
    // file it changes nothing.
    Descriptor file(::openat(folder, name, flags | walk_flags | O_NONBLOCK, new_file_mode));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0) return Descriptor();
    if (!S_ISREG(status.st_mode) || status.st_nlink > 1) return Descriptor();
    if (empty && ::ftruncate(file.get(), 0) != 0) return Descriptor();
    return file;
}

std::optional<uint16_t> DosFiles::free_handle() const {
    for (uint16_t handle = first_handle; handle < handle_table_size; ++handle) {
        if (!open_.contains(handle)) return handle;
    }
    return std::nullopt;
}

std::optional<uint16_t> DosFiles::write(uint16_t handle, std::span<const uint8_t> data) {
    const auto found = open_.find(handle);
    if (found == open_.end() || found->second.kind == Kind::console) return std::nullopt;
    const OpenFile& file = found->second;

    if (file.kind == Kind::discard) return static_cast<uint16_t>(data.size());
    if (file.kind == Kind::file && data.empty()) {
        const off_t position = ::lseek(file.host.get(), 0, SEEK_CUR);
        if (position >= 0) static_cast<void>(::ftruncate(file.host.get(), position));
        return 0;
    }
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t done = ::write(file.host.get(), data.data() + written, data.size() - written);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        written += static_cast<std::size_t>(done);
    }
    return static_cast<uint16_t>(written);
}

bool DosFiles::is_console(uint16_t handle) const {
    const auto found = open_.find(handle);
    return found != open_.end() && found->second.kind == Kind::console;
}

bool DosFiles::close(uint16_t handle) { return open_.erase(handle) == 1; }

}  // namespace pc
