// SPDX-License-Identifier: MIT
#include "host/file_descriptor.h"

namespace host {

Written write_all(int fd, std::span<const uint8_t> bytes) {
    Written written{0, 0};
    while (written.bytes < bytes.size()) {
        const ssize_t done = retried([&] { return ::write(fd, bytes.data() + written.bytes, bytes.size() - written.bytes); });
        if (done <= 0) {
            written.error = done < 0 ? errno : ENOSPC;
            break;
        }
        written.bytes += static_cast<std::size_t>(done);
    }
    return written;
}

}  // namespace host
