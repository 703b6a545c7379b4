// SPDX-License-Identifier: MIT
#include "host/file_io.h"

#include "host/file_descriptor.h"
#include "host/signal_cleanup.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

constexpr mode_t permission_bits = 0777;

void write_all(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw_errno("write");
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

// Opens a new file beside target and tells its name. O_EXCL never opens a file
// someone else made; the mode is narrowed by the umask as for any new file.
int create_beside(const std::filesystem::path& target, std::filesystem::path& name) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
    for (int attempt = 0;; ++attempt) {
        name = folder / (stem + "." + std::to_string(attempt) + ".tmp");
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST || attempt == 100) throw_errno("create");
    }
}

// A new file beside the target, removed again unless it was renamed onto it,
// and when a signal ends the process first.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
        : fd_(create_beside(target, path_)), removed_on_signal_(std::in_place, path_) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!renamed_) ::unlink(path_.c_str());
    }

    // The file it replaces keeps its permission bits (set-user-ID and the like
    // excepted); a new one has the umask's.
    void keep_permissions_of(const std::filesystem::path& target) {
        struct stat status {};
        if (::stat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
        if (::fchmod(fd_.get(), status.st_mode & permission_bits) != 0) throw_errno("chmod");
    }

    void write_and_close(std::span<const uint8_t> bytes) {
        write_all(fd_.get(), bytes);
        if (::fsync(fd_.get()) != 0) throw_errno("write");
        fd_.close();
    }

    void rename_onto(const std::filesystem::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) throw_errno("rename");
        renamed_ = true;
        removed_on_signal_.reset();
    }

private:
    std::filesystem::path path_;
    FileDescriptor fd_;
    std::optional<RemovedOnSignal> removed_on_signal_;
    bool renamed_ = false;
};

// Reads fd to its end, or until it holds more than most_bytes.
std::vector<uint8_t> read_to_end(int fd, std::size_t most_bytes) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const std::size_t room = most_bytes - std::min(bytes.size(), most_bytes);
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, room == SIZE_MAX ? room : room + 1));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw_errno("read");
        }
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > most_bytes) throw FileTooLarge("more than " + std::to_string(most_bytes) + " bytes");
    }
}

}  // namespace

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path, std::size_t most_bytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw_errno("open");
    return read_to_end(fd.get(), most_bytes);
}

std::vector<uint8_t> read_standard_input(std::size_t most_bytes) { return read_to_end(STDIN_FILENO, most_bytes); }

void write_new_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw_errno("create");
    write_all(fd.get(), bytes);
    fd.close();
}

void replace_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    TemporaryFile file(path);
    file.keep_permissions_of(path);
    file.write_and_close(bytes);
    file.rename_onto(path);
}

}  // namespace host
