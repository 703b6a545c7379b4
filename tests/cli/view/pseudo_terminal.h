// SPDX-License-Identifier: MIT
// A program run in a pseudo-terminal of a given size, as a user's terminal
// would run it: the test reads what it draws and types keys at it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct TerminalSize {
    unsigned short rows;
    unsigned short columns;
};

class PseudoTerminal {
public:
    // environment: NAME=VALUE settings over the test's own environment.
    PseudoTerminal(const std::vector<std::string>& arguments, TerminalSize size,
                   const std::vector<std::string>& environment, const std::filesystem::path& folder);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Reads on until text has come out at or after offset from of the output;
    // false when the program ended first, or went quiet for so long that it must hang.
    bool read_until(std::string_view text, std::size_t from = 0);
    void type(std::string_view bytes);
    void resize(TerminalSize size);
    void send_signal(int signal_number);

    // Reads everything the program writes until it ends; its wait status. A
    // program that hangs instead is killed.
    int wait_for_end();

    // All the program has written so far.
    const std::string& output() const { return output_; }

private:
    bool read_some();

    pid_t child_ = -1;
    int master_ = -1;
    std::string output_;
};
