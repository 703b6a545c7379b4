#include "cli/commands.h"

#include <iostream>

int run_view(std::span<const std::string_view>) {
    std::cerr << "selfdoc: view is not built yet\n";
    return 1;
}
