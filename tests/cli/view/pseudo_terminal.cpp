// SPDX-License-Identifier: MIT
#include "tests/cli/view/pseudo_terminal.h"

#include "tests/support/process_environment.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

using test_support::merged_environment;
using test_support::pointers_to;

namespace {

// Guards against a hung program only: a working one answers in milliseconds.
constexpr int quiet_limit_ms = 20'000;

}  // namespace

PseudoTerminal::PseudoTerminal(const std::vector<std::string>& arguments, TerminalSize size,
                               const std::vector<std::string>& environment, const std::filesystem::path& folder) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> argument_strings = arguments;
    std::vector<std::string> environment_strings = merged_environment(environment);
    const std::vector<char*> argv = pointers_to(argument_strings);
    const std::vector<char*> envp = pointers_to(environment_strings);
    const std::string folder_name = folder.string();
    winsize window{};
    window.ws_row = size.rows;
    window.ws_col = size.columns;

    child_ = forkpty(&master_, nullptr, nullptr, &window);
    if (child_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (child_ == 0) {
        if (chdir(folder_name.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

PseudoTerminal::~PseudoTerminal() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

bool PseudoTerminal::read_some() {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, quiet_limit_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;  // EIO: the program has closed the terminal
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

bool PseudoTerminal::read_until(std::string_view text, std::size_t from) {
    while (output_.find(text, from) == std::string::npos) {
        if (!read_some()) return false;
    }
    return true;
}

void PseudoTerminal::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written < 0) throw std::runtime_error(std::string("write: ") + std::strerror(errno));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The kernel tells the program through SIGWINCH.
void PseudoTerminal::resize(TerminalSize size) {
    winsize window{};
    window.ws_row = size.rows;
    window.ws_col = size.columns;
    ioctl(master_, TIOCSWINSZ, &window);
}

void PseudoTerminal::send_signal(int signal_number) { kill(child_, signal_number); }

int PseudoTerminal::wait_for_end() {
    while (read_some()) {
    }
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == 0) {
        kill(child_, SIGKILL);
        waitpid(child_, &status, 0);
    }
    child_ = -1;
    return status;
}
