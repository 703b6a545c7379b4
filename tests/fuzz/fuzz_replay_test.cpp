// SPDX-License-Identifier: MIT
// A fuzz target replayed on its committed inputs: the seeds it starts from and
// every input that once broke it, so that a fault found stays fixed in the
// plain and the sanitizer builds too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

// The seeds, and the inputs found to break the target. They are read when the
// test runs, so an input copied in is replayed without a rebuild; either
// folder may be missing.
TEST(FuzzInputs, KeepTheTargetsPromises) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path folder : {SEED_CORPUS, FOUND_INPUTS}) {
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    for (const std::filesystem::path& file : files) {
        // Said first: a broken promise ends the program.
        std::cout << "replaying " << file.parent_path().filename().string() << "/" << file.filename().string()
                  << std::endl;
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read " << file.string();
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0) << file.string();
    }
}

}  // namespace
