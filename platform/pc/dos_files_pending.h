// SPDX-License-Identifier: MIT
// A file being written in a guarded folder: a file of its own in the target's
// folder, unnamed where the host allows it (so that nothing is left behind
// even when the process is killed), else under a hidden name that a signal
// ending the process removes too, which takes the target's place only when
// it is put in place, whole. Until then the target stays as it was.
#pragma once

#include "host/signal_cleanup.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace pc {

// The bits a file the program makes is given, narrowed by the host's umask.
constexpr mode_t new_file_mode = 0666;

class PendingFile {
public:
    // A file in folder, to become name: empty, or with copy_from (an open
    // file) a copy of its bytes, and with keep the permission bits and, where
    // the host lets it, the owner of the file it replaces. Sets errno's figure
    // in error when the host refuses it.
    static PendingFile begun(int folder, std::string name, int& error, const struct stat* keep = nullptr,
                             int copy_from = -1);
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    ~PendingFile();

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }

    // Gives the file name in folder: over what holds that name when over is
    // true, else only where nothing does (EEXIST then). Gives errno, 0 when done.
    int put_in_place(bool over);

private:
    PendingFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    void abandon();  // the file and what name it has go
    void named_for_the_while(std::string hidden);
    void no_longer_named();
    int give_temporary_name();
    int renamed(const std::string& from, const std::string& to) const;
    int named_where_free(const std::string& from, const std::string& to) const;

    int folder_;
    std::string name_;
    int fd_ = -1;
    std::optional<std::string> temporary_;  // the name it has in the folder meanwhile, if any
    std::unique_ptr<host::RemovedOnSignal> removed_on_signal_;  // that name's
};

}  // namespace pc
