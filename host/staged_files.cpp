// SPDX-License-Identifier: MIT
#include "host/staged_files.h"

#include "host/file_descriptor.h"
#include "host/file_io.h"
#include "host/pending_file.h"
#include "host/temporary_folder.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// A folder open, for the calls relative to it.
int open_folder(const std::filesystem::path& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) throw_errno("open");
    return folder;
}

}  // namespace

StagedFiles::StagedFiles(const std::filesystem::path& folder) : folder_(folder.empty() ? "." : folder) {
    staging_ = made_folder((folder_ / ".selfdoc-XXXXXX").string(), removed_on_signal_);
}

StagedFiles::~StagedFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(staging_, ignored);
}

void StagedFiles::add(const std::string& name, std::span<const uint8_t> bytes) {
    write_new_file(staging_ / name, bytes);
    names_.push_back(name);
}

void StagedFiles::put_in_place() {
    const FileDescriptor staging(open_folder(staging_));
    const FileDescriptor targets(open_folder(folder_));
    // Everything that can fail before a target changes comes first: what
    // each keeps of the file it replaces, and the bytes on the disk.
    for (const std::string& name : names_) {
        struct stat replaced {};
        if (::fstatat(targets.get(), name.c_str(), &replaced, 0) != 0 || !S_ISREG(replaced.st_mode)) continue;
        const FileDescriptor file(::openat(staging.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!file.valid()) throw_errno("open");
        if (const int error = keep_what_it_replaces(file.get(), replaced)) throw_error(error, "chmod");
    }
    if (::syncfs(staging.get()) != 0) throw_errno("write");
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (::renameat(staging.get(), names_[index].c_str(), targets.get(), names_[index].c_str()) != 0)
            throw PartlyInPlace(std::error_code(errno, std::generic_category()), index);
    }
}

}  // namespace host
