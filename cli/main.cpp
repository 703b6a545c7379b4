// SPDX-License-Identifier: MIT
// The selfdoc command: picks the subcommand and hands it the rest of the arguments.
#include "cli/commands.h"

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string usage() {
    std::string text = "Usage: selfdoc COMMAND [ARGUMENTS]\n       selfdoc --version\n\nCommands:\n";
    for (const cli::Subcommand* command : cli::subcommands()) {
        text += "  " + std::string(command->name);
        text.append(command->name.size() < 8 ? 8 - command->name.size() : 1, ' ');
        text += std::string(command->summary) + '\n';
    }
    return text + "\nRun 'selfdoc COMMAND --help' for a command's options.\n";
}

int dispatch(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        std::cerr << usage();
        return cli::exit_usage;
    }
    const std::string_view name = arguments.front();
    if (name == "-h" || name == "--help") {
        std::cout << usage();
        return cli::exit_done;
    }
    if (name == "-V" || name == "--version") {
        std::cout << "selfdoc " SELFDOC_VERSION "\n";
        return cli::exit_done;
    }
    for (const cli::Subcommand* command : cli::subcommands()) {
        if (command->name == name) return cli::run_subcommand(*command, arguments.subspan(1));
    }
    std::cerr << "selfdoc: unknown command '" << name << "'\n" << usage();
    return cli::exit_usage;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        return dispatch(arguments);
    } catch (const std::exception& error) {
        std::cerr << "selfdoc: error: " << error.what() << '\n';
        return cli::exit_refused;
    }
}
