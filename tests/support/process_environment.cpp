// SPDX-License-Identifier: MIT
#include "tests/support/process_environment.h"

#include <string_view>

extern char** environ;

namespace test_support {

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> merged_environment(const std::vector<std::string>& settings) {
    std::vector<std::string> merged;
    auto overridden = [&](std::string_view entry) {
        for (const std::string& setting : settings) {
            const std::string_view name = std::string_view(setting).substr(0, setting.find('=') + 1);
            if (entry.starts_with(name)) return true;
        }
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!overridden(*entry)) merged.emplace_back(*entry);
    }
    merged.insert(merged.end(), settings.begin(), settings.end());
    return merged;
}

}  // namespace test_support
