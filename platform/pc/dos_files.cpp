// SPDX-License-Identifier: MIT
#include "platform/pc/dos_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace pc {
namespace {

constexpr uint16_t first_handle = 5;
constexpr uint16_t handle_table_size = 20;
constexpr mode_t write_bits = S_IWUSR | S_IWGRP | S_IWOTH;

// Every step is one component opened relative to the folder before it, and
// none follows a symlink: a name cannot lead out of the sandbox, even through
// a link placed inside it.
constexpr int walk_flags = O_NOFOLLOW | O_CLOEXEC;

// A file nobody may write, as DOS's read-only attribute: the host's owner
// could still write it, so the mode bits are read here, not left to open().
bool read_only(const struct stat& status) { return (status.st_mode & write_bits) == 0; }

// Why a file in the folder is none the program may have, if it is not.
std::optional<Why> unfit(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return Why{Reason::is_a_folder};
    if (!S_ISREG(status.st_mode)) return Why{Reason::not_plain};
    // One of its other names may lie outside the sandbox.
    if (status.st_nlink > 1) return Why{Reason::hard_links};
    return std::nullopt;
}

// Why the host would not open a file of the folder.
Why unopened(int error, int folder, const char* name) {
    struct stat status {};
    switch (error) {
    case ELOOP: return {Reason::symbolic_link};
    case EISDIR: return {Reason::is_a_folder};
    case ENXIO: return {Reason::not_plain};
    case EACCES:
    case EPERM:
        if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && read_only(status)) return {Reason::read_only};
        break;
    default: break;
    }
    return {Reason::host_refused, error};
}

Why unwalked(int error, const std::string& folder) {
    switch (error) {
    case ENOENT: return {Reason::no_folder, 0, folder};
    case ENOTDIR: return {Reason::not_a_folder, 0, folder};
    case ELOOP: return {Reason::folder_is_link, 0, folder};
    default: return {Reason::folder_unreached, error, folder};
    }
}

bool climbs_out(std::string_view name) {
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = start;
        while (end < name.size() && !is_name_separator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

using Outcome = FileOutcome::Kind;

std::pair<dev_t, ino_t> identity(const struct stat& status) { return {status.st_dev, status.st_ino}; }

}  // namespace

std::string printer_capture_name(int printer) { return "lpt" + std::to_string(printer) + ".out"; }

DosFiles::DosFiles(const std::filesystem::path& sandbox, FolderPolicy policy)
    : sandbox_(::open(sandbox.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), policy_(policy) {}

std::optional<uint16_t> DosFiles::create(std::string_view name) { return open_name(name, true); }

std::optional<uint16_t> DosFiles::open(std::string_view name) { return open_name(name, false); }

std::nullopt_t DosFiles::failed(DosError error) {
    last_error_ = error;
    return std::nullopt;
}

std::nullopt_t DosFiles::failed(DosError error, FileOutcome::Kind kind, const std::string& shown, const Why& why) {
    note(kind, shown, why);
    return failed(error);
}

void DosFiles::note(FileOutcome::Kind kind, const std::string& shown, std::string detail) {
    if (guarded() && report_.add(kind, shown, std::move(detail))) ++report_version_;
}

void DosFiles::reached(Bound bound) {
    if (guarded() && report_.reached(bound)) ++report_version_;
}

std::optional<uint16_t> DosFiles::open_name(std::string_view name, bool create) {
    // The handle is found first, so that a create that cannot be served empties nothing.
    const std::optional<uint16_t> handle = free_handle();
    if (!handle)
        return failed(DosError::too_many_open_files, Outcome::refused, std::string(name), {Reason::handles_used_up});
    std::optional<Place> place = place_of(name, create);
    if (!place) return std::nullopt;
    const bool creates_a_file = create && !place->last.is_device;
    if (creates_a_file && files_created_ == most_files_created) {
        reached(Bound::files_created);
        return failed(DosError::access_denied, Outcome::refused, place->shown, {Reason::folder_full});
    }

    std::optional<OpenFile> file;
    if (place->last.is_device) file = open_device(place->last.device);
    else if (guarded()) file = open_pending(*place, create);
    else file = open_plain(*place, create);
    if (!file) return std::nullopt;
    if (creates_a_file) ++files_created_;
    if (file->kind == Kind::pending) ++report_version_;  // held open, and so not saved yet
    open_.emplace(*handle, std::move(*file));
    return handle;
}

std::optional<DosFiles::Place> DosFiles::place_of(std::string_view name, bool create) {
    std::vector<std::string> folders;
    NameEnd last;
    const bool readable = read_dos_name(
        name.data(), name.size(),
        [&](const ShortName& folder) {
            folders.emplace_back(folder.text, folder.length);
            return true;
        },
        last);
    const DosError unreadable = create ? DosError::path_not_found : DosError::file_not_found;
    if (!sandbox_.valid()) return failed(unreadable);
    if (!readable)
        return failed(unreadable, Outcome::refused, std::string(name),
                      {climbs_out(name) ? Reason::name_climbs_out : Reason::name_refused});

    Place place{Descriptor(), sandbox_.get(), last, ""};
    for (const std::string& step : folders) {
        Descriptor next(::openat(place.at, step.c_str(), O_RDONLY | O_DIRECTORY | walk_flags));
        if (!next.valid())
            return failed(DosError::path_not_found, Outcome::refused, std::string(name),
                           unwalked(errno, place.shown + step));
        place.folder = std::move(next);
        place.at = place.folder.get();
        place.shown += step + "/";
    }
    if (!last.is_device) place.shown += last.file.text;
    return place;
}

std::optional<DosFiles::OpenFile> DosFiles::open_plain(Place& place, bool create) {
    std::optional<Descriptor> host =
        open_fit_file(place.at, place.last.file.text, O_RDWR | (create ? O_CREAT : 0), create, place.shown);
    if (!host) return std::nullopt;
    return OpenFile{.kind = Kind::file, .host = std::move(*host), .shown = place.shown};
}

std::optional<DosFiles::OpenFile> DosFiles::open_pending(Place& place, bool create) {
    const char* const name = place.last.file.text;
    struct stat status {};
    const bool there = ::fstatat(place.at, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT)
        return failed(DosError::access_denied, Outcome::refused, place.shown, {Reason::host_refused, errno});
    if (!there && !create) return failed(DosError::file_not_found);  // nothing there, nothing to tell
    bool users = false;
    if (there) {
        if (S_ISLNK(status.st_mode))
            return failed(DosError::access_denied, Outcome::refused, place.shown, {Reason::symbolic_link});
        if (const auto reason = unfit(status)) return failed(DosError::access_denied, Outcome::refused, place.shown, *reason);
        if (read_only(status)) return failed(DosError::access_denied, Outcome::kept, place.shown, {Reason::read_only});
        users = !made_.contains(identity(status));
        if (users && policy_ == FolderPolicy::keep_existing) {
            kept_existing_ = true;
            return failed(DosError::access_denied, Outcome::kept, place.shown, {Reason::there_before});
        }
    }
    // An open goes on from the file's bytes; it must be the file looked at,
    // and the copy of them counts toward the run's bound as a write does.
    const std::size_t room = most_bytes_written - bytes_written_;
    Descriptor old;
    if (there && !create) {
        old = Descriptor(::openat(place.at, name, O_RDONLY | O_NONBLOCK | walk_flags));
        struct stat opened {};
        if (!old.valid() || ::fstat(old.get(), &opened) != 0 || identity(opened) != identity(status))
            return failed(DosError::access_denied, Outcome::kept, place.shown, {Reason::changed_as_opened});
        // Its own line names the bound; the bound's line says what the writes met.
        if (static_cast<std::size_t>(opened.st_size) > room)
            return failed(DosError::access_denied, Outcome::kept, place.shown, {Reason::no_room_to_copy});
    }
    int error = 0;
    PendingFile pending = PendingFile::begun(place.at, name, error, there ? &status : nullptr, old.get());
    if (!pending.valid())
        return failed(DosError::access_denied, there ? Outcome::kept : Outcome::not_saved, place.shown,
                      {Reason::takes_no_new_file, error});
    if (old.valid()) {
        struct stat copied {};
        if (::fstat(pending.fd(), &copied) != 0)
            return failed(DosError::access_denied, Outcome::kept, place.shown, {Reason::host_refused, errno});
        const auto length = static_cast<std::size_t>(copied.st_size);
        if (length > room)  // it grew as it was copied
            return failed(DosError::access_denied, Outcome::kept, place.shown, {Reason::changed_as_opened});
        bytes_written_ += length;
    }
    return OpenFile{.kind = Kind::pending,
                    .shown = place.shown,
                    .folder = std::move(place.folder),
                    .pending = std::move(pending),
                    .replaces = there,
                    .users = users};
}

std::optional<DosFiles::OpenFile> DosFiles::open_device(Device device) {
    switch (device) {
    case Device::printer_1:
    case Device::printer_2:
    case Device::printer_3: {
        const int printer = static_cast<int>(device) - static_cast<int>(Device::printer_1) + 1;
        const std::string capture = printer_capture_name(printer);
        std::optional<Descriptor> host =
            open_fit_file(sandbox_.get(), capture.c_str(), O_WRONLY | O_CREAT | O_APPEND, false, capture);
        if (!host) return std::nullopt;
        struct stat status {};
        const off_t length = ::fstat(host->get(), &status) == 0 ? status.st_size : 0;
        return OpenFile{.kind = Kind::printer, .host = std::move(*host), .shown = capture, .printed_from = length};
    }
    case Device::console: return OpenFile{.kind = Kind::console};
    case Device::null:
    case Device::serial: return OpenFile{.kind = Kind::discard};
    }
    return std::nullopt;
}

std::optional<DosFiles::Descriptor> DosFiles::open_fit_file(int folder, const char* name, int flags, bool empty,
                                                            const std::string& shown) {
    // O_NONBLOCK: opening a named pipe must not wait for a reader; on a plain
    // file it changes nothing. A file this open makes is fit, whatever the umask.
    const int existing = (flags & ~O_CREAT) | walk_flags | O_NONBLOCK;
    Descriptor file(::openat(folder, name, existing));
    bool made = false;
    if (!file.valid() && errno == ENOENT && (flags & O_CREAT)) {
        file = Descriptor(::openat(folder, name, existing | O_CREAT | O_EXCL, host::new_file_mode));
        made = file.valid();
    }
    if (!file.valid()) {
        if (errno == ENOENT) return failed(flags & O_CREAT ? DosError::path_not_found : DosError::file_not_found);
        const Why why = unopened(errno, folder, name);
        return failed(DosError::access_denied, why.reason == Reason::read_only ? Outcome::kept : Outcome::refused, shown, why);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return failed(DosError::access_denied, Outcome::refused, shown, {Reason::host_refused, errno});
    if (const auto reason = unfit(status)) return failed(DosError::access_denied, Outcome::refused, shown, *reason);
    if (!made && read_only(status)) return failed(DosError::access_denied, Outcome::kept, shown, {Reason::read_only});
    if (empty && ::ftruncate(file.get(), 0) != 0)
        return failed(DosError::access_denied, Outcome::kept, shown, {Reason::host_refused, errno});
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
    OpenFile& file = found->second;
    if (file.kind == Kind::discard) return static_cast<uint16_t>(data.size());
    return written_to(file, data);
}

uint16_t DosFiles::written_to(OpenFile& file, std::span<const uint8_t> data) {
    const int fd = file.kind == Kind::pending ? file.pending->fd() : file.host.get();
    if (file.kind != Kind::printer && data.empty()) {
        const off_t position = ::lseek(fd, 0, SEEK_CUR);
        if (position >= 0) static_cast<void>(::ftruncate(fd, position));
        return 0;
    }
    // A printout taken back takes no more: what followed would print without what came before.
    if (file.kind == Kind::printer && file.stopped_short) return 0;
    const std::size_t room = most_bytes_written - bytes_written_;
    const std::span<const uint8_t> taken = data.first(std::min(data.size(), room));
    const host::Written written = host::write_all(fd, taken);
    bytes_written_ += written.bytes;
    std::optional<int> stopped_short;  // the host's error, or 0 at the run's bound
    if (written.error != 0) {
        stopped_short = written.error;
    } else if (taken.size() < data.size()) {
        reached(Bound::bytes_written);
        stopped_short = 0;
    }
    // DOS's answer for a full disk is the count it took; in a guarded folder
    // nothing of a write that stopped short is kept.
    if (stopped_short && guarded()) {
        if (!file.stopped_short) file.stopped_short = stopped_short;
        if (file.kind == Kind::printer) {
            static_cast<void>(::ftruncate(fd, file.printed_from));
            return 0;
        }
    }
    return static_cast<uint16_t>(written.bytes);
}

bool DosFiles::is_console(uint16_t handle) const {
    const auto found = open_.find(handle);
    return found != open_.end() && found->second.kind == Kind::console;
}

bool DosFiles::close(uint16_t handle) {
    const auto found = open_.find(handle);
    if (found == open_.end()) return false;
    OpenFile& file = found->second;
    if (file.kind == Kind::pending) {
        put_in_place(file);
        ++report_version_;
    }
    if (file.kind == Kind::printer && guarded()) {
        struct stat status {};
        const off_t length = ::fstat(file.host.get(), &status) == 0 ? status.st_size : file.printed_from;
        if (file.stopped_short) {
            note(Outcome::kept, file.shown, {Reason::printout_taken_back, *file.stopped_short});
        } else if (length > file.printed_from) {
            note(Outcome::printed, file.shown, std::to_string(length - file.printed_from) + " bytes");
        }
    }
    open_.erase(found);
    return true;
}

void DosFiles::put_in_place(OpenFile& file) {
    const FileOutcome::Kind lost = file.replaces ? Outcome::kept : Outcome::not_saved;
    if (file.stopped_short) {
        note(lost, file.shown, {Reason::write_stopped_short, *file.stopped_short});
        return;
    }
    PendingFile& pending = *file.pending;
    int error = pending.put_in_place(file.replaces);
    // A file of its name that came in meanwhile is replaced only if the program made it.
    struct stat there {};
    if (error == EEXIST && ::fstatat(pending.folder(), pending.name().c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        made_.contains(identity(there)))
        error = pending.put_in_place(true);
    if (error != 0) {
        note(lost, file.shown, error == EEXIST ? Why{Reason::name_taken_meanwhile} : Why{Reason::host_refused, error});
        return;
    }
    struct stat status {};
    if (::fstat(pending.fd(), &status) == 0) made_.insert(identity(status));
    note(Outcome::saved, file.shown,
         std::to_string(status.st_size) + " bytes" + (file.users ? ", in place of the file that was there" : ""));
}

std::vector<std::string> DosFiles::report_from(std::size_t first) const {
    std::vector<FileOutcome> held_open;
    for (const auto& [handle, file] : open_) {
        if (file.kind == Kind::pending)
            held_open.push_back(
                {file.replaces ? Outcome::kept : Outcome::not_saved, file.shown, words_of({Reason::never_closed})});
    }
    return report_.lines(first, held_open);
}

}  // namespace pc
