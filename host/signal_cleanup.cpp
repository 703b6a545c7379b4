// SPDX-License-Identifier: MIT
#include "host/signal_cleanup.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace host {
namespace {

constexpr std::array ending_signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array crash_signals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Deeper folders than a program's sandbox or a staging folder ever holds are
// left: the handler's stack is the process's own.
constexpr int deepest_folder = 16;

// The registrations, the latest first: changed only with every handled
// signal blocked, so that the handler never sees the list half changed.
constinit SignalCleanup::Entry* latest = nullptr;
constinit uint32_t generation = 0;
constinit bool installed = false;

sigset_t handled_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ending_signals) sigaddset(&set, signal_number);
    for (const int signal_number : crash_signals) sigaddset(&set, signal_number);
    return set;
}

class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t held = handled_signals();
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

extern "C" void run_cleanup(int signal_number) {
    for (const SignalCleanup::Entry* entry = latest; entry; entry = entry->older) entry->action(entry->context);
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
    sigset_t this_one;
    sigemptyset(&this_one);
    sigaddset(&this_one, signal_number);
    raise(signal_number);
    sigprocmask(SIG_UNBLOCK, &this_one, nullptr);
}

// A signal ignored from the start (nohup's SIGHUP, a background job's SIGINT)
// stays ignored.
template <std::size_t Count>
void handle(const std::array<int, Count>& signals) {
    struct sigaction action {};
    action.sa_handler = run_cleanup;
    action.sa_mask = handled_signals();
    for (const int signal_number : signals) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    }
}

// Every entry of a folder removed, in passes until one finds nothing more to
// remove: entries removed while the folder is read may be passed over.
void empty_folder(int folder, int depth) {
    alignas(dirent64) char buffer[4096];
    for (bool removed = true; removed;) {
        removed = false;
        if (lseek(folder, 0, SEEK_SET) != 0) return;
        for (;;) {
            const ssize_t got = getdents64(folder, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* const name = entry->d_name;
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                if (unlinkat(folder, name, 0) == 0 || unlinkat(folder, name, AT_REMOVEDIR) == 0) {
                    removed = true;
                } else if (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) {
                    const int inner = depth > 0 ? openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
                    if (inner < 0) continue;
                    empty_folder(inner, depth - 1);
                    close(inner);
                    removed = unlinkat(folder, name, AT_REMOVEDIR) == 0 || removed;
                }
            }
        }
    }
}

// With async-signal-safe calls only.
void remove_now(int folder, const char* name) {
    if (unlinkat(folder, name, 0) == 0 || errno == ENOENT) return;
    const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) return;
    empty_folder(inner, deepest_folder);
    close(inner);
    unlinkat(folder, name, AT_REMOVEDIR);
}

}  // namespace

SignalCleanup::SignalCleanup(Action action, const void* context) noexcept {
    const SignalsHeld held;
    if (!installed) {
        handle(ending_signals);
        installed = true;
    }
    entry_ = {action, context, latest, nullptr, generation};
    if (latest) latest->newer = &entry_;
    latest = &entry_;
}

SignalCleanup::~SignalCleanup() {
    const SignalsHeld held;
    if (entry_.generation != generation) return;  // the parent's, which this child forgot
    if (entry_.older) entry_.older->newer = entry_.newer;
    if (entry_.newer) entry_.newer->older = entry_.older;
    else latest = entry_.older;
}

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path) : RemovedOnSignal(AT_FDCWD, path.string()) {}

RemovedOnSignal::RemovedOnSignal(int folder, std::string name)
    : folder_(folder), name_(std::move(name)), cleanup_(remove, this) {}

void RemovedOnSignal::remove(const void* self) {
    const auto& removed = *static_cast<const RemovedOnSignal*>(self);
    remove_now(removed.folder_, removed.name_.c_str());
}

void clean_up_as_a_child() {
    const SignalsHeld held;
    latest = nullptr;
    ++generation;
    handle(ending_signals);
    handle(crash_signals);
    installed = true;
}

}  // namespace host
