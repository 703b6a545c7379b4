// SPDX-License-Identifier: MIT
#include "tests/support/selfdoc_test.h"

#include "tests/support/files.h"

#include <algorithm>
#include <filesystem>

namespace test_support {

ProcessOutcome SelfdocTest::selfdoc(const std::vector<std::string>& arguments) const {
    return run_selfdoc(arguments, folder.path());
}

std::string SelfdocTest::path(std::string_view name) const { return (folder.path() / name).string(); }

void SelfdocTest::put(const std::string& name, std::string_view text) const { folder.put(name, text); }

std::string SelfdocTest::file(std::string_view name) const { return read_file(folder.path() / name); }

std::vector<std::string> SelfdocTest::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace test_support
