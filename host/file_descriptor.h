// SPDX-License-Identifier: MIT
// A host file's descriptor, closed when it goes, and the host's errors as
// std::system_error: the ground of the host's file code.
#pragma once

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace host {

[[noreturn]] inline void throw_errno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a failed write; the caller must hear of it.
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw_errno("close");
    }

private:
    int fd_;
};

}  // namespace host
