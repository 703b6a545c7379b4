// The selfdoc subcommands. Each takes the arguments after its name and returns
// the process exit status.
#pragma once
#include <span>
#include <string_view>

int run_build(std::span<const std::string_view> arguments);
int run_view(std::span<const std::string_view> arguments);
