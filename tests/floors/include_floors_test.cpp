// SPDX-License-Identifier: MIT
// The floors of the whole tree, as CONTRIBUTING.md writes them: no include
// climbs, and the table itself is one of floors. The checker is held to a
// small tree of its own first, where every kind of fault is planted.
#include "tests/floors/include_floors.h"
#include "tests/support/files.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string listed(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += "\n  " + fault;
    return text;
}

const floors::FloorPlan tree_plan = floors::read_floor_plan(test_support::read_file(fs::path(SOURCE_TREE) / "CONTRIBUTING.md"));

TEST(Floors, TheGuidesTableIsOneOfFloors) {
    EXPECT_FALSE(tree_plan.rows.empty());
    const std::vector<std::string> faults = floors::plan_faults(tree_plan);
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(Floors, NoIncludeOfTheTreeClimbs) {
    const std::vector<std::string> faults = floors::include_faults(tree_plan, SOURCE_TREE);
    EXPECT_TRUE(faults.empty()) << "fix the include, or the floors table in CONTRIBUTING.md:" << listed(faults);
}

// A guide and a tree of a few files, with one fault of each kind.
constexpr std::string_view fixture_guide = R"(# A guide

## The folders and their floors

| folder | may include | system headers |
|---|---|---|
| `core/` | | `<stdint.h>` |
| `ground/` | | any |
| `tools/` | `ground/` `core/plain.h` | any |
| `tools/runner.cpp` | `core/entry.h` | any |
| `checks/` | every floor above | any |

Allowed for now:

| file | includes | until |
|---|---|---|
| `tools/page.cpp` | `top/picture.h` | the page writer moves |
| `tools/gone.cpp` | `top/picture.h` | it moves |
| `core/host.cpp` | any system header | it moves |
| `core/left.cpp` | any system header | it moves |

## Something else

| folder | may include |
|---|---|
| `elsewhere/` | |
)";

TEST(Floors, EveryKindOfClimbIsFound) {
    const test_support::TemporaryFolder tree;
    const auto put = [&](const std::string& path, std::string_view text) {
        fs::create_directories((tree.path() / path).parent_path());
        test_support::write_file(tree.path() / path, text);
    };
    put("core/plain.h", "#include <stdint.h>\n");
    put("core/entry.h", "#include \"core/plain.h\"\n");
    put("core/climbs.cpp", "#include \"ground/files.h\"\n#include <vector>\n");
    put("ground/files.h", "#include <string>\n");
    put("tools/runner.cpp", "#include \"core/entry.h\"\n#include \"tools/page.h\"\n");
    put("tools/page.h", "");
    put("tools/page.cpp", "  #  include \"top/picture.h\"\n#include \"core/plain.h\"\n#include \"core/entry.h\"\n");
    put("tools/short.cpp", "#include \"page.h\"\n");
    put("top/picture.h", "");
    put("core/host.cpp", "#include <string>\n");
    put("checks/all.cpp", "#include \"tools/page.h\"\n#include \"core/plain.h\"\n#include <vector>\n");
    put("build/CMakeCache.txt", "");
    put("build/generated.cpp", "#include \"anything/at_all.h\"\n");

    const floors::FloorPlan plan = floors::read_floor_plan(fixture_guide);
    ASSERT_EQ(plan.rows.size(), 5u);  // the other section's table is not the floors'
    EXPECT_EQ(floors::include_faults(plan, tree.path()), (std::vector<std::string>{
        "core/climbs.cpp includes \"ground/files.h\": core/ may include only core/ and nothing of the tree",
        "core/climbs.cpp includes <vector>: core/ takes only <stdint.h>",
        "tools/page.cpp includes \"core/entry.h\": tools/ may include only tools/ and ground/ core/plain.h",
        "tools/short.cpp includes \"page.h\", which is no file of the tree: name it by its path from the top",
        "top/picture.h: its folder has no row in the floors table",
        "tools/gone.cpp no longer includes \"top/picture.h\": take it off the exceptions",
        "core/left.cpp is no longer there: take it off the exceptions",
    }));
}

TEST(Floors, ATableThatIsNoFloorsIsFound) {
    const floors::FloorPlan plan = floors::read_floor_plan(R"(## The folders and their floors

| folder | may include |
|---|---|
| `low/` | `high/` |
| `high/` | `low/` |
| `low/` | |
)");
    EXPECT_EQ(floors::plan_faults(plan), (std::vector<std::string>{
        "low/ may include high/, which is no floor above it",
        "low/ has two rows",
    }));
    EXPECT_THROW(floors::read_floor_plan("## Elsewhere\n\n| folder | may include |\n"), std::runtime_error);
}

}  // namespace
