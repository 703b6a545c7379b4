// SPDX-License-Identifier: MIT
// A Markdown document too large for its room split into volumes: each within
// the room, every block in one volume and in order, split before a heading
// where one falls late enough, between paragraphs or between lines where a
// section or a block is larger than the room; each volume with the title, its
// part, its own contents and a line naming the next.
#include "markdown/section_links.h"
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using markdown_test::check_findings;
using markdown_test::converted;
using markdown_test::lines_of;
using markdown_test::seen;

constexpr std::size_t room = 1200;

std::string volume_name(std::size_t number, std::size_t) { return "PART" + std::to_string(number) + ".EXE"; }

markdown::Conversion split(const std::string& text) {
    markdown::ConversionOptions options;
    options.theme = markdown::theme_named("dark");
    options.width = 40;
    options.split = authoring::VolumeSplit{room, volume_name};
    return converted(text, options);
}

// Sections of a few short paragraphs, each paragraph's text naming it.
std::string manual(int sections, int paragraphs) {
    std::string text = "# Manual\n\n";
    for (int section = 1; section <= sections; ++section) {
        text += "## Section " + std::to_string(section) + "\n\n";
        for (int paragraph = 1; paragraph <= paragraphs; ++paragraph)
            text += "Paragraph " + std::to_string(section) + "." + std::to_string(paragraph) + " says a little.\n\n";
    }
    return text;
}

// The lines of the volumes' bodies that start with one of the prefixes, in order.
std::vector<std::string> body_lines(const markdown::Conversion& conversion, std::string_view prefix) {
    std::vector<std::string> found;
    for (const markdown::ConvertedText& volume : conversion.volumes) {
        for (const std::string& line : lines_of(seen(volume.text))) {
            if (line.starts_with(prefix)) found.push_back(line);
        }
    }
    return found;
}

TEST(Volumes, EachWithinTheRoomHoldEveryBlockOnceInOrderAndCheckClean) {
    const markdown::Conversion conversion = split(manual(12, 3));
    ASSERT_GE(conversion.volumes.size(), 3u);
    for (const markdown::ConvertedText& volume : conversion.volumes) {
        EXPECT_LE(authoring::room_taken(volume.text), room);
        EXPECT_EQ(check_findings(volume.text), "");
    }
    std::vector<std::string> expected;
    for (int section = 1; section <= 12; ++section) {
        for (int paragraph = 1; paragraph <= 3; ++paragraph)
            expected.push_back("  Paragraph " + std::to_string(section) + "." + std::to_string(paragraph) + " says a little.");
    }
    EXPECT_EQ(body_lines(conversion, "  Paragraph "), expected);
}

TEST(Volumes, EachHasTheTitleItsPartItsOwnContentsAndNamesTheNext) {
    const markdown::Conversion conversion = split(manual(12, 3));
    const std::size_t count = conversion.volumes.size();
    for (std::size_t index = 0; index < count; ++index) {
        const std::string text = seen(conversion.volumes[index].text);
        const std::vector<std::string> lines = lines_of(text);
        const std::string part = "Part " + std::to_string(index + 1) + " of " + std::to_string(count);
        ASSERT_GE(lines.size(), 8u);
        EXPECT_NE(lines[1].find("M  A  N  U  A  L"), std::string::npos) << text;
        EXPECT_NE(lines[2].find(part), std::string::npos) << text;
        // The contents lists the volume's own first heading, which F1 reaches.
        EXPECT_EQ(lines[5], "  CONTENTS") << text;
        const std::string first_section = lines[6].substr(8);
        EXPECT_TRUE(first_section.starts_with("Section ")) << text;
        const std::string shown = markdown_test::shown(conversion.volumes[index].text);
        EXPECT_NE(shown.find("~#1~0E══╡ " + first_section + " ╞"), std::string::npos) << shown;
        const std::string closing = index + 1 < count ? "  Continued in PART" + std::to_string(index + 2) +
                                                            ".EXE, part " + std::to_string(index + 2) + " of " +
                                                            std::to_string(count) + "."
                                                      : "";
        if (index + 1 < count) EXPECT_EQ(lines.back(), closing) << text;
        else EXPECT_EQ(text.find("Continued in"), std::string::npos) << text;
    }
}

// Three levels of headings, the third most of them: a volume may hold only
// headings of the third, which are then its top rank.
std::string chapters() {
    std::string text = "# Manual\n\nSee [Chapter 1](#chapter-1) and [the last](#section-38).\n\n";
    for (int chapter = 1; chapter <= 3; ++chapter) {
        text += "## Chapter " + std::to_string(chapter) + "\n\n";
        for (int section = 1; section <= 8; ++section)
            text += "### Section " + std::to_string(chapter) + "." + std::to_string(section) +
                    "\n\nA paragraph of it.\n\nAnother paragraph.\n\n";
    }
    return text;
}

// The headings of a volume's body, set with their rules, as "KEY TEXT" (the
// key the anchor on their line gives, or none).
std::vector<std::string> body_headings(const std::vector<uint8_t>& text) {
    std::vector<std::string> headings;
    for (const std::string& line : lines_of(std::string(text.begin(), text.end()), "\r\n")) {
        const std::string glyphs = seen(std::vector<uint8_t>(line.begin(), line.end()));
        for (const auto& [opening, closing] : {std::pair{"══╡ ", " ╞"}, std::pair{"──┤ ", " ├"}}) {
            if (!glyphs.starts_with(opening)) continue;
            const std::string key = line.starts_with("~#") ? markdown::key_name(static_cast<uint8_t>(line[2])) : "";
            const std::string rest = glyphs.substr(std::string_view(opening).size());
            headings.push_back(key + " " + rest.substr(0, std::min(rest.find(closing), rest.find('\n'))));
        }
    }
    return headings;
}

TEST(Volumes, EachListsAndKeysItsOwnHeadingsRankedAmongThemselves) {
    const markdown::Conversion conversion = split(chapters());
    ASSERT_GE(conversion.volumes.size(), 4u);
    bool only_sections = false;
    for (const markdown::ConvertedText& volume : conversion.volumes) {
        EXPECT_LE(authoring::room_taken(volume.text), room);
        const std::vector<std::string> lines = lines_of(seen(volume.text));
        std::vector<std::string> listed;
        for (auto line = std::ranges::find(lines, "  CONTENTS"); line != lines.end() && ++line != lines.end() && !line->empty();)
            if (line->starts_with("  F")) listed.push_back(line->substr(2, line->find(' ', 2) - 2) + " " + line->substr(line->find_first_not_of(' ', 5)));
        std::vector<std::string> headings = body_headings(volume.text);
        ASSERT_FALSE(headings.empty()) << seen(volume.text);
        if (headings.size() > 10) headings.resize(10);
        EXPECT_EQ(listed, headings) << seen(volume.text);
        only_sections = only_sections || std::ranges::none_of(headings, [](const std::string& heading) {
                            return heading.find("Chapter") != std::string::npos;
                        });
    }
    EXPECT_TRUE(only_sections);  // the case the test is for
}

TEST(Volumes, ALinkToAnotherVolumeNamesIt) {
    const markdown::Conversion conversion = split(chapters());
    const std::size_t count = conversion.volumes.size();
    const std::string first = seen(conversion.volumes.front().text);
    EXPECT_NE(first.find("See Chapter 1 (F1) and the last\n  \"Section 3.8\" (PART" + std::to_string(count) + ".EXE)."),
              std::string::npos)
        << first;
    EXPECT_NE(seen(conversion.volumes.back().text).find("Section 3.8"), std::string::npos);
}

TEST(Volumes, SplitBeforeAHeadingWhereOneFallsInTheSecondHalf) {
    const markdown::Conversion conversion = split(manual(12, 3));
    for (std::size_t index = 1; index < conversion.volumes.size(); ++index) {
        const std::vector<std::string> lines = lines_of(seen(conversion.volumes[index].text));
        const auto body = std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("══╡ "); });
        ASSERT_NE(body, lines.end());
        // Nothing between the contents and the first section's heading.
        const auto before = std::find(lines.begin(), body, "");
        EXPECT_TRUE(std::all_of(before, body, [](const std::string& line) {
            return line.empty() || line.starts_with("  F") || line == "  CONTENTS";
        })) << seen(conversion.volumes[index].text);
    }
}

TEST(Volumes, ASectionLargerThanTheRoomSplitsBetweenItsParagraphs) {
    const markdown::Conversion conversion = split(manual(1, 80));
    ASSERT_GE(conversion.volumes.size(), 2u);
    const std::vector<std::string> paragraphs = body_lines(conversion, "  Paragraph ");
    ASSERT_EQ(paragraphs.size(), 80u);
    for (int paragraph = 1; paragraph <= 80; ++paragraph)
        EXPECT_EQ(paragraphs[static_cast<std::size_t>(paragraph - 1)], "  Paragraph 1." + std::to_string(paragraph) + " says a little.");
}

TEST(Volumes, ABlockLargerThanTheRoomSplitsBetweenItsLines) {
    std::string text = "# Code\n\n```\n";
    for (int line = 1; line <= 200; ++line) text += "line " + std::to_string(line) + "\n";
    const markdown::Conversion conversion = split(text + "```\n");
    ASSERT_GE(conversion.volumes.size(), 2u);
    std::vector<std::string> expected;
    for (int line = 1; line <= 200; ++line) expected.push_back("    line " + std::to_string(line));
    EXPECT_EQ(body_lines(conversion, "    line "), expected);
    for (const markdown::ConvertedText& volume : conversion.volumes) EXPECT_LE(authoring::room_taken(volume.text), room);
}

TEST(Volumes, ADocumentThatFitsIsOneText) {
    const markdown::Conversion conversion = split(manual(2, 2));
    EXPECT_TRUE(conversion.volumes.empty());
    EXPECT_EQ(seen(conversion.whole.text).find("Part "), std::string::npos);
}

}  // namespace
