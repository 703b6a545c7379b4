// SPDX-License-Identifier: MIT
#include "host/pending_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>

namespace host {
namespace {

constexpr mode_t permission_bits = 0777;
constexpr int most_name_attempts = 100;

// Links an unnamed file into folder as name: through /proc, which any user
// may, or else by the descriptor itself, which needs a privilege.
int link_unnamed(int fd, int folder, const std::string& name) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, path.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// An unnamed file takes its name through /proc, or with a privilege few
// processes have: a host without /proc gets hidden names instead.
bool unnamed_files_can_be_named() {
    static const bool through_proc = ::access("/proc/self/fd", F_OK) == 0;
    return through_proc;
}

std::string temporary_name(const std::string& name, int attempt) {
    return "." + name + ".selfdoc-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

// Appends all of old, from its first byte, to fd.
int copy_bytes(int old, int fd) {
    std::array<uint8_t, 65536> buffer;
    for (off_t at = 0;;) {
        const ssize_t got = retried([&] { return ::pread(old, buffer.data(), buffer.size(), at); });
        if (got < 0) return errno;
        if (got == 0) return 0;
        if (const int error = write_all(fd, std::span(buffer).first(static_cast<std::size_t>(got))).error) return error;
        at += got;
    }
}

}  // namespace

int keep_what_it_replaces(int fd, const struct stat& replaced) {
    if (::fchmod(fd, replaced.st_mode & permission_bits) != 0) return errno;
    static_cast<void>(::fchown(fd, replaced.st_uid, replaced.st_gid));  // a user cannot give files away
    return 0;
}

PendingFile PendingFile::begun(int folder, std::string name, int& error, const struct stat* keep, int copy_from) {
    PendingFile file(folder, std::move(name));
    if (unnamed_files_can_be_named())
        file.fd_ = FileDescriptor(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, new_file_mode));
    else
        errno = EOPNOTSUPP;
    // A file system without unnamed files gets a hidden name for the while.
    for (int attempt = 0; !file.valid() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EEXIST) &&
                          attempt < most_name_attempts;
         ++attempt) {
        const std::string hidden = temporary_name(file.name_, attempt);
        file.fd_ = FileDescriptor(
            ::openat(folder, hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, new_file_mode));
        if (file.valid()) file.named_for_the_while(hidden);
    }
    error = file.valid() ? 0 : errno;
    if (error == 0 && copy_from >= 0) {
        error = copy_bytes(copy_from, file.fd());
        if (error == 0 && ::lseek(file.fd(), 0, SEEK_SET) != 0) error = errno;
    }
    if (error == 0 && keep) error = keep_what_it_replaces(file.fd(), *keep);
    if (error != 0) return PendingFile(folder, file.name_);  // file goes, and what it made with it
    return file;
}

PendingFile::PendingFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : folder_(other.folder_), name_(std::move(other.name_)), fd_(std::move(other.fd_)),
      temporary_(std::exchange(other.temporary_, std::nullopt)), removed_on_signal_(std::move(other.removed_on_signal_)) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        abandon();
        folder_ = other.folder_;
        name_ = std::move(other.name_);
        fd_ = std::move(other.fd_);
        temporary_ = std::exchange(other.temporary_, std::nullopt);
        removed_on_signal_ = std::move(other.removed_on_signal_);
    }
    return *this;
}

PendingFile::~PendingFile() { abandon(); }

void PendingFile::abandon() {
    fd_ = FileDescriptor();
    if (temporary_) ::unlinkat(folder_, temporary_->c_str(), 0);
    no_longer_named();
}

// The name is kept first, so that the file goes with it should registering it throw.
void PendingFile::named_for_the_while(std::string hidden) {
    temporary_ = std::move(hidden);
    removed_on_signal_ = std::make_unique<host::RemovedOnSignal>(folder_, *temporary_);
}

void PendingFile::no_longer_named() {
    temporary_.reset();
    removed_on_signal_.reset();
}

int PendingFile::give_temporary_name() {
    for (int attempt = 0; attempt < most_name_attempts; ++attempt) {
        const std::string hidden = temporary_name(name_, attempt);
        const int error = link_unnamed(fd(), folder_, hidden);
        if (error == 0) named_for_the_while(hidden);
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

int PendingFile::put_in_place(bool over) {
    if (!temporary_ && !over) return link_unnamed(fd(), folder_, name_);
    if (!temporary_) {
        if (const int error = give_temporary_name(); error != 0) return error;
    }
    const int error = over ? renamed(*temporary_, name_) : named_where_free(*temporary_, name_);
    if (error == 0) no_longer_named();
    return error;
}

int PendingFile::renamed(const std::string& from, const std::string& to) const {
    return ::renameat(folder_, from.c_str(), folder_, to.c_str()) == 0 ? 0 : errno;
}

// A second name then the first one gone, which never replaces a file; where
// the file system has no hard links, a rename told not to replace, or at last
// a look before an ordinary rename.
int PendingFile::named_where_free(const std::string& from, const std::string& to) const {
    if (::linkat(folder_, from.c_str(), folder_, to.c_str(), 0) == 0) {
        ::unlinkat(folder_, from.c_str(), 0);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
    if (::renameat2(folder_, from.c_str(), folder_, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    struct stat status {};
    if (::fstatat(folder_, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return renamed(from, to);
}

}  // namespace host
