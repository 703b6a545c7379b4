// SPDX-License-Identifier: MIT
// The viewer tests' scripted cases written down as run_viewer runs them, so
// that another build, the web page in a browser, runs the very same cases and
// is held to the host core's screens. Cases are written only while
// SELFDOC_RECORDED_CASES names a folder, and only those any build can run:
// no files in the sandbox, creates allowed.
#pragma once

#include "platform/pc/pc_machine.h"
#include "tests/support/viewer_run.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace viewer_test {

// The environment variable that names the folder.
inline constexpr char recorded_cases_variable[] = "SELFDOC_RECORDED_CASES";

struct RecordedCase {
    std::string name;  // the test's and the case's number in it: "Search.FindsAcrossLines #2"
    std::string document;
    std::vector<pc::Key> keys;
};

// Writes the case into the folder, if one is named and the case fits.
void record_case(std::string_view document, const Script& script, const RunSetup& setup);

// Every case in the folder, in the order of their names.
std::vector<RecordedCase> read_recorded_cases(const std::filesystem::path& folder);

}  // namespace viewer_test
