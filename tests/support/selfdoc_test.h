// SPDX-License-Identifier: MIT
// The fixture of the tests that run the selfdoc command as a user runs it:
// a folder of its own to run it in, with files put into it and read back by
// name.
#pragma once

#include "tests/support/selfdoc_process.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class SelfdocTest : public testing::Test {
protected:
    ProcessOutcome selfdoc(const std::vector<std::string>& arguments) const;
    std::string path(std::string_view name) const;  // a file in the folder
    void put(const std::string& name, std::string_view text) const;
    std::string file(std::string_view name) const;  // its bytes, or std::system_error
    // The names in the folder, sorted, so that a file left behind shows.
    std::vector<std::string> listing() const;

    TemporaryFolder folder;
};

}  // namespace test_support
