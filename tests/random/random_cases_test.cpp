// SPDX-License-Identifier: MIT
// Random documents and keys on both builds of the viewer. The test command
// runs a fixed set of seeds; SELFDOC_RANDOM_CASES (how many) and
// SELFDOC_RANDOM_SEED (the first seed) make a longer run. A failure is shrunk
// and written to SELFDOC_RANDOM_FAILURES (by default random-failures in the
// build folder) as a case file; copied into tests/random/cases it is kept.
#include "services/ascii.h"
#include "tests/random/case_file.h"
#include "tests/random/random_case.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace random_case {
namespace {

constexpr int shards = 8;  // tests that ctest runs side by side
constexpr uint64_t fixed_cases = 400;
constexpr int failures_kept = 3;  // a shard stops writing cases after these
constexpr uint64_t progress_every = 1000;  // cases a shard runs between two reports

uint64_t setting(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::stoull(value) : fallback;
}

std::filesystem::path failure_folder() {
    const char* folder = std::getenv("SELFDOC_RANDOM_FAILURES");
    return folder && *folder ? folder : FAILED_CASES;
}

std::vector<std::string> lines_in(const RandomCase& random_case) { return lines_of(random_case.document); }

class RandomCases : public testing::TestWithParam<int> {};

TEST_P(RandomCases, BothBuildsAgreeAtEveryKeyWait) {
    const uint64_t cases = setting("SELFDOC_RANDOM_CASES", fixed_cases);
    const uint64_t first_seed = setting("SELFDOC_RANDOM_SEED", 1);
    int failures = 0;
    uint64_t done = 0;
    for (uint64_t i = static_cast<uint64_t>(GetParam()); i < cases && failures < failures_kept; i += shards) {
        if (++done % progress_every == 0) std::cout << "[random cases] " << done << " run by this shard" << std::endl;
        const RandomCase made = make_case(first_seed + i);
        const std::optional<Failure> failure = check_case(made);
        if (!failure) continue;
        ++failures;
        const RandomCase small = shrink(made, failure->kind, check_case);
        const std::string fault = describe(check_case(small).value_or(*failure));
        std::filesystem::create_directories(failure_folder());
        const std::filesystem::path path = failure_folder() / ("seed-" + std::to_string(made.seed) + ".case");
        write_case_file(path, {small, fault, ""});
        ADD_FAILURE() << "seed " << made.seed << ": " << describe(*failure) << "\nshrunk to " << small.keys.size()
                      << " keys and " << lines_in(small).size() << " lines: " << fault << "\nwritten to "
                      << path.string() << "; copy it into tests/random/cases to keep it";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomCases, testing::Range(0, shards),
                         [](const testing::TestParamInfo<int>& info) { return "shard_" + std::to_string(info.param); });

// The fixed seeds make the cases they are there for: without these, a change
// to the generators could leave whole kinds of input untried unnoticed.
TEST(RandomCaseMaking, TheFixedSeedsMakeEveryKindOfInput) {
    std::bitset<256> bytes;
    std::bitset<10> anchors;
    bool near_the_limit = false, one_line = false, past_the_sideways_view = false, leading_code = false,
         existing_files = false;
    std::bitset<256> scans;
    for (uint64_t seed = 1; seed <= fixed_cases; ++seed) {
        const RandomCase made = make_case(seed);
        const std::vector<uint8_t> text = viewer_test::stored_text(made.document);
        for (const uint8_t byte : text) bytes.set(byte);
        for (std::size_t at = made.document.find("~#"); at != std::string::npos; at = made.document.find("~#", at + 1))
            if (at + 2 < made.document.size() && ascii::is_digit(made.document[at + 2]))
                anchors.set(static_cast<std::size_t>(made.document[at + 2] - '0'));
        const std::vector<std::string> lines = lines_of(made.document);
        one_line |= lines.size() == 1;
        near_the_limit |= text.size() + 2 * (lines.size() + 1) + 300 > document_room();
        past_the_sideways_view |= std::ranges::any_of(lines, [](const std::string& line) { return line.size() > 1100; });
        leading_code |= made.document.size() > 3 && made.document[0] == '~' && std::isxdigit(made.document[1]) &&
                        std::isxdigit(made.document[2]);
        existing_files |= !made.files.empty();
        for (const pc::Key key : made.keys) scans.set(key.scan);
    }
    for (int byte = 0x20; byte <= 0xFF; ++byte) EXPECT_TRUE(bytes[static_cast<std::size_t>(byte)]) << "byte " << byte;
    EXPECT_TRUE(anchors.all());
    EXPECT_TRUE(near_the_limit);
    EXPECT_TRUE(one_line);
    EXPECT_TRUE(past_the_sideways_view);
    EXPECT_TRUE(leading_code);
    EXPECT_TRUE(existing_files);
    // Every command's key, F1 to F10 and the editor's own.
    for (const uint8_t scan : {0x4B, 0x4D, 0x47, 0x4F, 0x01, 0x49, 0x51, 0x50, 0x48, 0x14, 0x21, 0x2E, 0x31, 0x3B,
                               0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x53, 0x52, 0x0E, 0x1C})
        EXPECT_TRUE(scans[scan]) << "scan code " << int(scan);
}

// The committed cases: every one replays clean, except those marked with a
// known fault, which are passed over with their reason said. They are read
// when the test runs, so a case copied in is replayed without a rebuild.
TEST(CommittedCases, ReplayOnBothBuilds) {
    std::vector<std::filesystem::path> paths;
    if (std::filesystem::is_directory(COMMITTED_CASES))
        for (const auto& entry : std::filesystem::directory_iterator(COMMITTED_CASES))
            if (entry.path().extension() == ".case") paths.push_back(entry.path());
    std::ranges::sort(paths);
    for (const std::filesystem::path& path : paths) {
        const CaseFile file = read_case_file(path);
        if (!file.skip.empty()) {
            std::cout << path.filename().string() << " passed over, a known fault: " << file.skip << std::endl;
            continue;
        }
        const std::optional<Failure> failure = check_case(file.random_case);
        EXPECT_FALSE(failure) << path.filename().string() << ": " << describe(*failure)
                              << "\n(when written: " << file.fault << ")";
    }
}

}  // namespace
}  // namespace random_case
