// SPDX-License-Identifier: MIT
// Writes the manual page or the bash completion, made from selfdoc's own table
// of subcommands, for the build to install.
#include "cli/commands.h"
#include "host/file_io.h"
#include "packaging/bash_completion.h"
#include "packaging/manual_page.h"

#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view usage =
    "Usage: write_packaging_file manual-page VERSION TEMPLATE OUTPUT\n"
    "       write_packaging_file bash-completion OUTPUT\n";

std::string made_file(std::span<const std::string_view> arguments) {
    if (arguments.size() == 4 && arguments[0] == "manual-page") {
        const std::vector<uint8_t> page_template = host::read_whole_file(arguments[2]);
        return packaging::manual_page(std::string_view(reinterpret_cast<const char*>(page_template.data()),
                                                       page_template.size()),
                                      arguments[1], cli::subcommands());
    }
    if (arguments.size() == 2 && arguments[0] == "bash-completion") return packaging::bash_completion(cli::subcommands());
    throw std::invalid_argument("wrong arguments");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        const std::string text = made_file(arguments);
        host::replace_file(std::string(arguments.back()), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const std::invalid_argument&) {
        std::cerr << usage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "write_packaging_file: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
