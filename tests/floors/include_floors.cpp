// SPDX-License-Identifier: MIT
#include "tests/floors/include_floors.h"

#include "tests/support/files.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace floors {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view section_heading = "## The folders and their floors";

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> cells_of(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    return cells;
}

// The `quoted` words of a cell.
std::vector<std::string> quoted(const std::string& cell) {
    static const std::regex word("`([^`]+)`");
    std::vector<std::string> words;
    for (auto match = std::sregex_iterator(cell.begin(), cell.end(), word); match != std::sregex_iterator(); ++match)
        words.push_back((*match)[1]);
    return words;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool is_folder(const std::string& place) { return place.ends_with('/'); }

bool lies_in(const std::string& path, const std::string& place) {
    return is_folder(place) ? path.starts_with(place) : path == place;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text.empty() ? "nothing of the tree" : text;
}

// The folder row a path lies in: the deepest one.
const Row* folder_row(const FloorPlan& plan, const std::string& path) {
    const Row* found = nullptr;
    for (const Row& row : plan.rows) {
        if (is_folder(row.place) && lies_in(path, row.place) && (!found || row.place.size() > found->place.size()))
            found = &row;
    }
    return found;
}

const Row* file_row(const FloorPlan& plan, const std::string& path) {
    for (const Row& row : plan.rows) {
        if (row.place == path) return &row;
    }
    return nullptr;
}

struct Include {
    std::string name;
    bool system;
};

std::vector<Include> includes_of(const fs::path& file) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    for (const std::string& line : lines_of(test_support::read_file(file))) {
        std::smatch match;
        if (std::regex_search(line, match, directive)) includes.push_back({match[2], match[1] == "<"});
    }
    return includes;
}

bool is_source(const fs::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".S";
}

// The tree's sources by their paths from the top, in order.
std::vector<std::string> sources_of(const fs::path& tree) {
    std::vector<std::string> sources = test_support::tree_files(tree);
    std::erase_if(sources, [](const std::string& file) { return !is_source(file); });
    return sources;
}

// Why the include is not allowed, or nothing when it is.
std::optional<std::string> climb(const FloorPlan& plan, const std::string& source, const Row& floor,
                                 const Row* own, const Include& include) {
    if (include.system) {
        if (floor.any_system_header || std::ranges::count(floor.system_headers, "<" + include.name + ">")) return {};
        for (const Exception& exception : plan.exceptions) {
            if (exception.file == source && exception.any_system_header) return {};
        }
        return source + " includes <" + include.name + ">: " + floor.place + " takes only " + joined(floor.system_headers);
    }
    if (folder_row(plan, include.name) == &floor) return {};
    const Row* target = folder_row(plan, include.name);
    if (floor.every_floor_above && target && target < &floor) return {};  // rows lie in order in one vector
    for (const Row* row : {&floor, own}) {
        if (row && std::ranges::any_of(row->may_include, [&](const std::string& place) { return lies_in(include.name, place); }))
            return {};
    }
    for (const Exception& exception : plan.exceptions) {
        if (exception.file == source && std::ranges::count(exception.includes, include.name)) return {};
    }
    std::vector<std::string> allowed = floor.may_include;
    if (own) allowed.insert(allowed.end(), own->may_include.begin(), own->may_include.end());
    return source + " includes \"" + include.name + "\": " + (own ? source : floor.place) + " may include only " +
           floor.place + " and " + joined(allowed);
}

}  // namespace

FloorPlan read_floor_plan(std::string_view guide) {
    FloorPlan plan;
    bool in_section = false;
    bool has_table = false;
    enum class Table { none, floors, exceptions } table = Table::none;
    for (const std::string& line : lines_of(guide)) {
        if (line.starts_with("## ")) in_section = line == section_heading;
        if (!in_section) continue;
        if (!line.starts_with('|')) {
            table = Table::none;
            continue;
        }
        const std::vector<std::string> cells = cells_of(line);
        const std::string first = trimmed(cells.front());
        if (table == Table::none) {
            table = first == "folder" ? Table::floors : first == "file" ? Table::exceptions : Table::none;
            has_table = has_table || table == Table::floors;
            continue;
        }
        if (first.starts_with("---") || quoted(first).empty()) continue;
        if (table == Table::floors) {
            Row row;
            row.place = quoted(first).front();
            if (cells.size() > 1) row.may_include = quoted(cells[1]);
            row.every_floor_above = cells.size() > 1 && cells[1].find("every floor above") != std::string::npos;
            if (cells.size() > 2 && trimmed(cells[2]) != "any") {
                row.any_system_header = false;
                row.system_headers = quoted(cells[2]);
            }
            plan.rows.push_back(row);
        } else {
            const std::string includes = cells.size() > 1 ? cells[1] : "";
            plan.exceptions.push_back(
                {quoted(first).front(), quoted(includes), includes.find("any system header") != std::string::npos});
        }
    }
    if (!has_table) throw std::runtime_error("the guide has no floors table under \"" + std::string(section_heading) + "\"");
    return plan;
}

std::vector<std::string> plan_faults(const FloorPlan& plan) {
    std::vector<std::string> faults;
    std::set<std::string> above;
    for (const Row& row : plan.rows) {
        if (above.contains(row.place)) faults.push_back(row.place + " has two rows");
        for (const std::string& place : row.may_include) {
            const bool is_above = std::ranges::any_of(above, [&](const std::string& floor) { return lies_in(place, floor); });
            if (!is_above) faults.push_back(row.place + " may include " + place + ", which is no floor above it");
        }
        above.insert(row.place);
    }
    return faults;
}

std::vector<std::string> include_faults(const FloorPlan& plan, const fs::path& tree) {
    std::vector<std::string> faults;
    std::set<std::pair<std::string, std::string>> seen;
    const std::vector<std::string> sources = sources_of(tree);
    for (const std::string& source : sources) {
        const Row* floor = folder_row(plan, source);
        if (!floor) {
            faults.push_back(source + ": its folder has no row in the floors table");
            continue;
        }
        const Row* own = file_row(plan, source);
        for (const Include& include : includes_of(tree / source)) {
            if (include.system) {
                if (auto fault = climb(plan, source, *floor, own, include)) faults.push_back(*fault);
                continue;
            }
            seen.insert({source, include.name});
            if (!fs::is_regular_file(tree / include.name)) {
                faults.push_back(source + " includes \"" + include.name +
                                 "\", which is no file of the tree: name it by its path from the top");
            } else if (auto fault = climb(plan, source, *floor, own, include)) {
                faults.push_back(*fault);
            }
        }
    }
    for (const Exception& exception : plan.exceptions) {
        if (exception.any_system_header && !std::ranges::count(sources, exception.file))
            faults.push_back(exception.file + " is no longer there: take it off the exceptions");
        for (const std::string& include : exception.includes) {
            if (!seen.contains({exception.file, include}))
                faults.push_back(exception.file + " no longer includes \"" + include + "\": take it off the exceptions");
        }
    }
    return faults;
}

}  // namespace floors
