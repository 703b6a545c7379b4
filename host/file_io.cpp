// SPDX-License-Identifier: MIT
#include "host/file_io.h"

#include "host/file_descriptor.h"
#include "host/pending_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// Reads fd to its end, or until it holds more than most_bytes.
std::vector<uint8_t> read_to_end(int fd, std::size_t most_bytes) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const std::size_t room = most_bytes - std::min(bytes.size(), most_bytes);
        const std::size_t wanted = std::min(sizeof buffer, room == SIZE_MAX ? room : room + 1);
        const ssize_t got = retried([&] { return ::read(fd, buffer, wanted); });
        if (got < 0) throw_errno("read");
        if (got == 0) return bytes;
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > most_bytes) throw FileTooLarge("more than " + std::to_string(most_bytes) + " bytes");
    }
}

void write_or_throw(int fd, std::span<const uint8_t> bytes) {
    if (const int error = write_all(fd, bytes).error) throw_error(error, "write");
}

}  // namespace

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path, std::size_t most_bytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) throw_errno("open");
    return read_to_end(fd.get(), most_bytes);
}

std::vector<uint8_t> read_standard_input(std::size_t most_bytes) { return read_to_end(STDIN_FILENO, most_bytes); }

void write_new_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, new_file_mode));
    if (!fd.valid()) throw_errno("create");
    write_or_throw(fd.get(), bytes);
    if (const int error = fd.close()) throw_error(error, "close");
}

namespace {

// A file of its own in path's folder, written whole and on the disk, then given
// path's name: over what holds it when over is true, else only where nothing does.
void put_whole_file(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool over) {
    // O_PATH: the folder needs no read permission, only what a new file in it needs.
    const FileDescriptor folder(::open(path.has_parent_path() ? path.parent_path().c_str() : ".",
                                       O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) throw_errno("open");
    struct stat replaced {};
    const bool replaces = over && ::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    int error = 0;
    PendingFile file = PendingFile::begun(folder.get(), path.filename().string(), error, replaces ? &replaced : nullptr);
    if (error != 0) throw_error(error, "create");
    write_or_throw(file.fd(), bytes);
    // On the disk before it takes the place of what was there.
    if (::fsync(file.fd()) != 0) throw_errno("write");
    if (const int refused = file.put_in_place(over)) throw_error(refused, over ? "rename" : "create");
}

}  // namespace

void replace_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    put_whole_file(path, bytes, true);
}

void add_whole_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    put_whole_file(path, bytes, false);
}

}  // namespace host
