// SPDX-License-Identifier: MIT
#include "tests/support/recorded_cases.h"

#include "host/file_io.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace viewer_test {
namespace {

// The cases each test has recorded so far, to number them.
std::map<std::string, int>& cases_recorded() {
    static std::map<std::string, int> counts;
    return counts;
}

std::string file_name_of(std::string name) {
    std::ranges::replace_if(name, [](char c) { return c == '/' || c == ' ' || c == '#'; }, '_');
    return name + ".json";
}

}  // namespace

void record_case(std::string_view document, const Script& script, const RunSetup& setup) {
    const char* folder = std::getenv(recorded_cases_variable);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!folder || !test || !setup.files.empty() || setup.refuse_creates) return;
    const std::string test_name = std::string(test->test_suite_name()) + "." + test->name();
    const std::string name = test_name + " #" + std::to_string(++cases_recorded()[test_name]);

    nlohmann::json keys = nlohmann::json::array();
    for (const pc::Key& key : script.keys()) keys.push_back({key.scan, key.character});
    const nlohmann::json recorded{
        {"name", name}, {"document", std::vector<uint8_t>(document.begin(), document.end())}, {"keys", keys}};
    std::filesystem::create_directories(folder);
    const std::string text = recorded.dump();
    host::replace_file(std::filesystem::path(folder) / file_name_of(name),
                 std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<RecordedCase> read_recorded_cases(const std::filesystem::path& folder) {
    std::vector<RecordedCase> cases;
    if (!std::filesystem::is_directory(folder)) return cases;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::vector<uint8_t> bytes = host::read_whole_file(entry.path());
        const nlohmann::json recorded = nlohmann::json::parse(bytes);
        RecordedCase read{recorded.at("name").get<std::string>(), {}, {}};
        const auto document = recorded.at("document").get<std::vector<uint8_t>>();
        read.document.assign(document.begin(), document.end());
        for (const nlohmann::json& key : recorded.at("keys")) read.keys.push_back({key.at(0).get<uint8_t>(), key.at(1).get<uint8_t>()});
        cases.push_back(std::move(read));
    }
    std::ranges::sort(cases, {}, &RecordedCase::name);
    return cases;
}

}  // namespace viewer_test
