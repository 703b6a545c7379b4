// SPDX-License-Identifier: MIT
#include "dosbox/child_process.h"

#include "host/file_descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dosbox {
namespace {

constexpr std::chrono::milliseconds termination_grace{2000};

// The caller's environment with the launch's settings put over it.
std::vector<std::string> environment_for(const Launch& launch) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& setting : launch.environment) replaced = replaced || setting.first == name;
        if (!replaced) entries.emplace_back(text);
    }
    for (const auto& [name, value] : launch.environment) entries.push_back(name + "=" + value);
    return entries;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A child starts with the interrupt and quit signals at their defaults: a
// parent waiting for it may ignore them, as one waiting for a command does.
class SpawnAttributes {
public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Launch& launch) {
    if (arguments.empty()) throw std::invalid_argument("no program to start");
    std::vector<std::string> argument_strings = arguments;
    std::vector<std::string> environment = environment_for(launch);
    const auto argv = pointers_to(argument_strings);
    const auto envp = pointers_to(environment);

    SpawnActions actions;
    const std::string output = launch.output.empty() ? "/dev/null" : launch.output.string();
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
    if (launch.passed_descriptor) {
        // dup2 onto another number clears close-on-exec; keep the source off 3 so it always is another.
        if (*launch.passed_descriptor == 3) throw std::invalid_argument("pass a descriptor other than 3");
        posix_spawn_file_actions_adddup2(actions.get(), *launch.passed_descriptor, 3);
    }
    const SpawnAttributes attributes;
    const int error = posix_spawnp(&pid_, argv[0], actions.get(), attributes.get(), argv.data(), envp.data());
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess() {
    if (poll()) return;
    // Asked first, an X server removes its socket file; one that will not end is killed.
    kill(pid_, SIGTERM);
    if (wait_for_exit(termination_grace)) return;
    kill(pid_, SIGKILL);
    int status = 0;
    host::retried([&] { return waitpid(pid_, &status, 0); });
}

std::optional<int> ChildProcess::poll() {
    if (!status_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    }
    return status_;
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!poll() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

int ChildProcess::wait() {
    if (!status_) {
        int status = 0;
        if (host::retried([&] { return waitpid(pid_, &status, 0); }) != pid_)
            throw std::runtime_error(std::string("cannot wait for a program: ") + std::strerror(errno));
        status_ = status;
    }
    return *status_;
}

std::optional<int> run_to_end(const std::vector<std::string>& arguments, const Launch& launch,
                              std::chrono::milliseconds timeout) {
    ChildProcess child(arguments, launch);
    const auto status = child.wait_for_exit(timeout);
    if (!status || !WIFEXITED(*status)) return std::nullopt;
    return WEXITSTATUS(*status);
}

bool installed(std::string_view program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view folders(path);
    while (!folders.empty()) {
        const auto end = folders.find(':');
        const std::filesystem::path folder(std::string(folders.substr(0, end)));
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        const auto candidate = (folder.empty() ? std::filesystem::path(".") : folder) / program;
        if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) return true;
    }
    return false;
}

}  // namespace dosbox
