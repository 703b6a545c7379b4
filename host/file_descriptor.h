// SPDX-License-Identifier: MIT
// A host file's descriptor, closed when it goes; the calls on descriptors,
// made again whenever a signal interrupts them; and the host's errors as
// std::system_error, for the commands: the ground of the host's file code.
// The calls give errno's figure as a value, so that the simulated PC can
// answer a program as DOS would and a command can throw.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace host {

[[noreturn]] inline void throw_error(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}
[[noreturn]] inline void throw_errno(const char* what) { throw_error(errno, what); }

// The call, made again for as long as a signal interrupts it (-1 and EINTR).
// Async-signal-safe, for the cleanup a signal runs too.
template <typename Call>
auto retried(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (valid()) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~FileDescriptor() {
        if (valid()) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closing can report a failed write, which the caller must hear of:
    // errno's figure, 0 when it closed cleanly.
    [[nodiscard]] int close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

private:
    int fd_ = -1;
};

struct Written {
    std::size_t bytes;  // how many went to the file before a failure
    int error;          // errno's figure, 0 when all did
};

// Writes all of bytes at the present position. A write that takes nothing,
// as on a full disk, ends it with ENOSPC.
Written write_all(int fd, std::span<const uint8_t> bytes);

}  // namespace host
