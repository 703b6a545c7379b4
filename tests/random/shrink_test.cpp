// SPDX-License-Identifier: MIT
// Shrinking a failing case: keys, then lines, dropped for as long as the case
// fails the same way.
#include "tests/random/random_case.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace random_case {
namespace {

constexpr pc::Key f5{0x3F, 0};
constexpr pc::Key page_down{0x51, 0};

// Fails with a difference while an F5 and a line "needle" remain, and with
// another kind of failure once the document is down to fewer than 3 lines.
std::optional<Failure> needle_check(const RandomCase& c) {
    if (lines_of(c.document).size() < 3) return Failure{Failure::Kind::host_fault, "too few lines"};
    if (std::ranges::count(c.keys, f5.scan, &pc::Key::scan) > 0 && c.document.find("needle\n") != std::string::npos)
        return Failure{Failure::Kind::difference, "needle and F5"};
    return std::nullopt;
}

TEST(Shrink, DropsKeysThenLinesKeepingTheKindOfFailure) {
    RandomCase c;
    c.keys.assign(37, page_down);
    c.keys.insert(c.keys.begin() + 23, f5);
    for (int line = 0; line < 41; ++line) c.document += line == 29 ? "needle\n" : "line " + std::to_string(line) + "\n";
    c.document += "last line, no line end";
    ASSERT_TRUE(needle_check(c));

    const RandomCase small = shrink(c, Failure::Kind::difference, needle_check);
    EXPECT_EQ(small.keys.size(), 1u);
    EXPECT_EQ(small.keys.front().scan, f5.scan);
    // Two lines would fail too, but another way: three stay, the needle among them.
    const std::vector<std::string> lines = lines_of(small.document);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_NE(std::ranges::find(lines, "needle\n"), lines.end());
    EXPECT_EQ(needle_check(small)->kind, Failure::Kind::difference);
}

TEST(Shrink, LinesKeepTheirOwnLineEnds) {
    EXPECT_EQ(lines_of("a\r\nb\n\nc"), (std::vector<std::string>{"a\r\n", "b\n", "\n", "c"}));
    EXPECT_TRUE(lines_of("").empty());
}

}  // namespace
}  // namespace random_case
