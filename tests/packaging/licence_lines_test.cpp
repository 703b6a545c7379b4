// SPDX-License-Identifier: MIT
// Every source file names its licence where a reader looks first, and the
// name is the one LICENSE gives its place: MIT-0 for what every program and
// every page carries, MIT for the rest.
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The viewer core, its body in the browser, and the page's template and scripts.
constexpr std::array no_attribution_places = {
    std::string_view("services/"),  std::string_view("document/"),     std::string_view("display/"),
    std::string_view("input/"),     std::string_view("commands/"),     std::string_view("platform/dos/"),
    std::string_view("platform/web/"), std::string_view("web/page"),
};

// The kinds of file that hold code, and so a comment line for the licence.
bool holds_code(const fs::path& file) {
    static constexpr std::array kinds = {".cpp", ".h", ".S", ".s", ".inc", ".ld", ".cmake",
                                         ".sh",  ".js", ".mjs", ".html"};
    const std::string name = file.filename().string();
    return name == "CMakeLists.txt" || name == "run" ||
           std::ranges::find(kinds, file.extension().string()) != kinds.end();
}

std::string_view licence_of(std::string_view file) {
    const bool core = std::ranges::any_of(no_attribution_places,
                                          [&](std::string_view place) { return file.starts_with(place); });
    return core ? "MIT-0" : "MIT";
}

// The identifier a file names in its first three lines (a script's shebang and
// a page's doctype come first), or nothing.
std::string named_licence(const std::string& text) {
    constexpr std::string_view tag = "SPDX-License-Identifier: ";
    std::size_t line_start = 0;
    for (int line = 0; line < 3 && line_start < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', line_start), text.size());
        const std::string_view row = std::string_view(text).substr(line_start, end - line_start);
        if (const std::size_t at = row.find(tag); at != std::string_view::npos) {
            const std::string_view name = row.substr(at + tag.size());
            return std::string(name.substr(0, name.find_first_of(" \r")));
        }
        line_start = end + 1;
    }
    return "";
}

TEST(LicenceLines, EverySourceNamesTheLicenceOfItsPlace) {
    int sources = 0;
    for (const std::string& file : test_support::tree_files(SOURCE_TREE)) {
        // The fuzz inputs are data, whatever their names.
        if (!holds_code(file) || file.starts_with("tests/fuzz/corpus/") || file.starts_with("tests/fuzz/found/"))
            continue;
        ++sources;
        EXPECT_EQ(named_licence(test_support::read_file(fs::path(SOURCE_TREE) / file)), licence_of(file)) << file;
    }
    EXPECT_GT(sources, 0) << "no source found under " << SOURCE_TREE;
}

TEST(LicenceLines, LicenceNamesEveryPlaceUnderNoAttribution) {
    const std::string licence = test_support::read_file(fs::path(SOURCE_TREE) / "LICENSE");
    for (const std::string_view place : no_attribution_places)
        EXPECT_NE(licence.find(place), std::string::npos) << place << " is MIT-0 in its files, but LICENSE does not say so";
}

}  // namespace
