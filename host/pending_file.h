// SPDX-License-Identifier: MIT
// A file being written that takes its target's place only when it is put in
// place, whole: until then the target stays as it was. It is a file of its
// own in the target's folder, unnamed where the host allows it (so that
// nothing is left behind even when the process is killed), else under a
// hidden name that a signal ending the process removes too. Every call is
// relative to the folder's descriptor, so that no name is looked up twice on
// the way: the simulated PC's sandbox and the commands' outputs write alike.
#pragma once

#include "host/file_descriptor.h"
#include "host/signal_cleanup.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

namespace host {

// The bits a new file is given, narrowed by the umask.
constexpr mode_t new_file_mode = 0666;

// What a file that takes another's place keeps of it: its permission bits
// (set-user-ID and the like excepted) and, where the host lets it, its owner.
// Gives errno, 0 when done.
int keep_what_it_replaces(int fd, const struct stat& replaced);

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

    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }

    // Gives the file name in folder: over what holds that name when over is
    // true, else only where nothing does (EEXIST then). Gives errno, 0 when done.
    int put_in_place(bool over);

private:
    PendingFile(int folder, std::string name);
    void abandon();  // the file and what name it has go
    void named_for_the_while(std::string hidden);
    void no_longer_named();
    int give_temporary_name();
    int renamed(const std::string& from, const std::string& to) const;
    int named_where_free(const std::string& from, const std::string& to) const;

    int folder_;
    std::string name_;
    FileDescriptor fd_;
    std::optional<std::string> temporary_;  // the name it has in the folder meanwhile, if any
    std::unique_ptr<RemovedOnSignal> removed_on_signal_;  // that name's
};

}  // namespace host
