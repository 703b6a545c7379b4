// The selfdoc command: picks the subcommand and hands it the rest of the arguments.
#include "cli/commands.h"

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view usage =
    "Usage: selfdoc COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  build IN.TXT [-o OUT.EXE]  make the self-displaying DOS program for a document\n"
    "  view FILE                  show a program (.EXE), or a document built on the fly,\n"
    "                             in the terminal\n"
    "\n"
    "Run 'selfdoc COMMAND --help' for a command's options.\n";

struct Subcommand {
    std::string_view name;
    int (*run)(std::span<const std::string_view>);
};

constexpr Subcommand subcommands[] = {
    {"build", run_build},
    {"view", run_view},
};

int dispatch(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        std::cerr << usage;
        return 2;
    }
    const std::string_view name = arguments.front();
    if (name == "-h" || name == "--help") {
        std::cout << usage;
        return 0;
    }
    for (const Subcommand& subcommand : subcommands) {
        if (subcommand.name == name) return subcommand.run(arguments.subspan(1));
    }
    std::cerr << "selfdoc: unknown command '" << name << "'\n" << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        return dispatch(arguments);
    } catch (const std::exception& error) {
        std::cerr << "selfdoc: error: " << error.what() << '\n';
        return 1;
    }
}
