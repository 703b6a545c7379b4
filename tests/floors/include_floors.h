// SPDX-License-Identifier: MIT
// The floors of the tree as the guide writes them, and the includes that
// climb them. The guide (CONTRIBUTING.md) holds the one floors table: each
// folder, from the ground up, with the folders and files it may include and
// the system headers it may take; and the list of includes allowed for now,
// each until a move lands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace floors {

// A folder ("cli/") or a file ("platform/pc/host_viewer.cpp"); a file's row
// adds to its folder's.
struct Row {
    std::string place;
    std::vector<std::string> may_include;     // folders and files of the floors above
    bool every_floor_above = false;           // "every floor above": tests/
    bool any_system_header = true;
    std::vector<std::string> system_headers;  // "<stdint.h>", when not any
};

// An include allowed until a move lands.
struct Exception {
    std::string file;
    std::vector<std::string> includes;
    bool any_system_header = false;  // a host file in a folder of the core
};

struct FloorPlan {
    std::vector<Row> rows;  // from the ground up
    std::vector<Exception> exceptions;
};

// The tables of the guide's section on folders and floors;
// std::runtime_error when it has no floors table.
FloorPlan read_floor_plan(std::string_view guide);

// What keeps the plan from being floors: a place given twice, or a row that
// lets a place include one not above it.
std::vector<std::string> plan_faults(const FloorPlan& plan);

// Every include in the tree's sources (.h, .cpp, .S) that the plan does not
// allow, every source in a folder without a row, and every exception that no
// longer occurs. Build trees (a folder holding CMakeCache.txt), .git and
// node_modules are passed over.
std::vector<std::string> include_faults(const FloorPlan& plan, const std::filesystem::path& tree);

}  // namespace floors
