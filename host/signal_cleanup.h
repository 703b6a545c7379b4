// SPDX-License-Identifier: MIT
// What must not be left undone when a signal ends the process: a temporary
// file or folder removed, a child process ended, the terminal given back.
// Each is registered for as long as it is needed, as many as there are.
// SIGINT, SIGTERM, SIGHUP and SIGQUIT run every action registered, the latest
// first, and then end the process as the signal itself would; a signal the
// process was started ignoring stays ignored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace host {

class SignalCleanup {
public:
    // Runs inside the signal handler: it may make async-signal-safe calls only,
    // and reads context, which must not change while it is registered.
    using Action = void (*)(const void* context);

    // Never throws: each registration is its own entry of the list the
    // handler walks, so that no table of them fills, whatever their order.
    SignalCleanup(Action action, const void* context) noexcept;
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // A registration as the handler finds it.
    struct Entry {
        Action action;
        const void* context;
        Entry* older;
        Entry* newer;
        uint32_t generation;  // of the list it joined: a child forgets its parent's
    };

private:
    Entry entry_;
};

// A file, or a folder with everything in it, removed if a signal ends the
// process while this lives: name in the folder open as folder, or a path
// (AT_FDCWD).
class RemovedOnSignal {
public:
    explicit RemovedOnSignal(const std::filesystem::path& path);
    RemovedOnSignal(int folder, std::string name);
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

private:
    static void remove(const void* self);

    const int folder_;
    const std::string name_;
    SignalCleanup cleanup_;
};

// For a child process just forked: what the parent registered is the
// parent's to do, and is forgotten; the child's own actions run on the
// signals of a crash as well (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL).
void clean_up_as_a_child();

}  // namespace host
