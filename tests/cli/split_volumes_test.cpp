// SPDX-License-Identifier: MIT
// selfdoc build --split (and convert, web) of documents too large for one
// program, run as a user runs them: the volumes each build, check clean and
// carry their own contents on both builds; what is said of them is said at the
// lines of the file; without --split the too-large error comes first.
#include "image/image_builder.h"
#include "image/stored_document.h"
#include "image/viewer_area.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/selfdoc_test.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test_support::ProcessOutcome;
using viewer_test::row_text;

constexpr int sections = 180;  // of about 1.3 KB each, some four volumes

class SplitVolumes : public test_support::SelfdocTest {
protected:
    std::vector<uint8_t> file(const std::string& name) const { return folder.files().at(name); }
};

// A manual of sections, each of paragraphs whose words say where they stand.
std::string manual() {
    std::string text = "# Reference Manual\n\nHow to read it.\n\n";
    for (int section = 1; section <= sections; ++section) {
        text += "## Section " + std::to_string(section) + "\n\n";
        for (int paragraph = 1; paragraph <= 4; ++paragraph) {
            text += "Paragraph " + std::to_string(section) + "." + std::to_string(paragraph);
            for (int word = 0; word < 40; ++word) text += " word";
            text += ".\n\n";
        }
    }
    return text;
}

std::string text_of(const std::vector<uint8_t>& program) {
    const std::vector<uint8_t> text = image::stored_document_text(program);
    return {text.begin(), text.end()};
}

std::vector<std::string> volume_names(const std::vector<std::string>& listing, std::string_view extension) {
    std::vector<std::string> names;
    std::ranges::copy_if(listing, std::back_inserter(names), [&](const std::string& name) { return name.ends_with(extension); });
    return names;
}

TEST_F(SplitVolumes, EachVolumeBuildsChecksCleanAndListsItsOwnHeadings) {
    put("reference_manual.md", manual());
    const ProcessOutcome built = selfdoc({"build", "--split", path("reference_manual.md"), "-o", path("reference_manual.exe")});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.err, "");
    const std::vector<std::string> programs = volume_names(listing(), ".exe");
    ASSERT_GE(programs.size(), 3u);
    ASSERT_LE(programs.size(), 9u);
    const std::string count = std::to_string(programs.size());

    int next_section = 1;
    for (std::size_t index = 0; index < programs.size(); ++index) {
        const std::string number = std::to_string(index + 1);
        // The stem cut so that stem and number fit eight letters, the extension as -o gives it.
        ASSERT_EQ(programs[index], "REFEREN" + number + ".exe");
        const std::string text = text_of(file(programs[index]));
        put("VOLUME.TXT", text);
        const ProcessOutcome check = selfdoc({"check", path("VOLUME.TXT")});
        EXPECT_EQ(check.out, "0 warnings, 0 errors\n") << programs[index] << "\n" << check.err;

        // Every section's heading once, in order.
        const std::string heading_lead = "\xCD\xCD\xB5 Section ";  // ══╡
        for (std::size_t at = text.find(heading_lead); at != std::string::npos; at = text.find(heading_lead, at + 1))
            EXPECT_EQ(std::stoi(text.substr(at + heading_lead.size())), next_section++) << programs[index];

        const pc::ScreenSnapshot first = viewer_test::run_viewer(text, {}).last();
        EXPECT_NE(row_text(first, 2).find("Reference Manual"), std::string::npos) << row_text(first, 2);
        EXPECT_NE(row_text(first, 3).find("Part " + number + " of " + count), std::string::npos) << row_text(first, 3);
        EXPECT_EQ(viewer_test::trimmed(row_text(first, 6)), "  CONTENTS");
        const std::string listed = viewer_test::trimmed(row_text(first, 7));
        ASSERT_TRUE(listed.starts_with("  F1    ")) << listed;
        const std::string heading = listed.substr(8);
        const pc::ScreenSnapshot reached = viewer_test::run_viewer(text, {viewer_test::keys::f(1)}).last();
        EXPECT_EQ(row_text(reached, 1).substr(0, 4 + heading.size()), "\xCD\xCD\xB5 " + heading);

        const pc::ScreenSnapshot last = viewer_test::run_viewer(text, {viewer_test::keys::end}).last();
        const std::string closing = "  Continued in REFEREN" + std::to_string(index + 2) + ".EXE, part " +
                                    std::to_string(index + 2) + " of " + count + ".";
        std::string rows;
        for (int row = 1; row <= 23; ++row) rows += viewer_test::trimmed(row_text(last, row)) + "\n";
        if (index + 1 < programs.size()) {
            EXPECT_NE(rows.find(closing + "\n"), std::string::npos) << rows;
        } else {
            EXPECT_EQ(rows.find("Continued in"), std::string::npos) << rows;
        }
    }
    EXPECT_EQ(next_section, sections + 1);

    // convert --split writes the texts the programs carry.
    const ProcessOutcome converted = selfdoc({"convert", "--split", path("reference_manual.md"), "-o", path("reference_manual.txt")});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::vector<std::string> texts = volume_names(listing(), ".txt");
    ASSERT_EQ(texts.size(), programs.size());
    for (std::size_t index = 0; index < texts.size(); ++index) {
        EXPECT_EQ(texts[index], "REFEREN" + std::to_string(index + 1) + ".txt");
        EXPECT_EQ(file(texts[index]), image::stored_document_text(file(programs[index]))) << texts[index];
    }
}

TEST_F(SplitVolumes, ADocumentThatFitsIsOneProgramNamedAsOutputSays) {
    put("small.md", "# Small\n\nText.\n");
    put("small.txt", "Text.\n");
    for (const char* input : {"small.md", "small.txt"}) {
        const ProcessOutcome built = selfdoc({"build", "--split", path(input), "-o", path("OUT.EXE")});
        EXPECT_EQ(built.status, 0) << built.err;
        EXPECT_EQ(volume_names(listing(), ".EXE"), std::vector<std::string>{"OUT.EXE"}) << input;
    }
    const ProcessOutcome to_standard_output = selfdoc({"convert", "--split", path("small.md"), "-o", "-"});
    EXPECT_EQ(to_standard_output.status, 2);
    EXPECT_NE(to_standard_output.err.find("--split"), std::string::npos) << to_standard_output.err;
}

// A text too large is split between two lines; what check finds in a volume
// is said at the line of the file, which the colour in force carries into.
TEST_F(SplitVolumes, ATextSplitsBetweenLinesAndIsCheckedAtItsOwnLines) {
    std::string text = "~1FA long text\n";
    for (int line = 2; line <= 3000; ++line) text += line == 2500 ? "Costs ~7 days\n" : "line " + std::to_string(line) + " of the text\n";
    put("long.txt", text);
    const ProcessOutcome built = selfdoc({"build", "--split", path("long.txt")});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.err.rfind(path("long.txt") + ":2500:7: warning: '~7' before ' ' is no colour code", 0), 0u) << built.err;
    EXPECT_NE(built.err.find("\n 2500 | Costs ~7 days\n"), std::string::npos) << built.err;
    const std::vector<std::string> programs = volume_names(listing(), ".EXE");
    ASSERT_EQ(programs, (std::vector<std::string>{"LONG1.EXE", "LONG2.EXE"}));
    const std::string second = text_of(file("LONG2.EXE"));
    EXPECT_TRUE(second.starts_with("~1Fline ")) << second.substr(0, 40);
    EXPECT_TRUE(text_of(file("LONG1.EXE")).ends_with("\r\n\r\nContinued in LONG2.EXE.\r\n"));
}

// web --split writes a page a volume: the page of that volume's text, whose
// closing line names the next page where the program's names the next program,
// with the names of the pages beside it for its links.
TEST_F(SplitVolumes, WebWritesAPageAVolume) {
    std::string text;
    for (int line = 1; line <= 3000; ++line) text += "line " + std::to_string(line) + " of the text\n";
    put("long.txt", text);
    const ProcessOutcome pages = selfdoc({"web", "--split", path("long.txt")});
    ASSERT_EQ(pages.status, 0) << pages.err;
    ASSERT_EQ(volume_names(listing(), ".html"), (std::vector<std::string>{"LONG1.html", "LONG2.html"}));
    ASSERT_EQ(selfdoc({"build", "--split", path("long.txt"), "-o", path("LONG.EXE")}).status, 0);
    const std::pair<std::string, std::string> links[] = {{"1", ",\"volumes\":{\"next\":\"LONG2.html\"}"},
                                                         {"2", ",\"volumes\":{\"previous\":\"LONG1.html\"}"}};
    for (const auto& [number, linked] : links) {
        std::string volume = text_of(file("LONG" + number + ".EXE"));
        if (const std::size_t next = volume.find("Continued in LONG2.EXE."); next != std::string::npos)
            volume.replace(next, 23, "Continued in LONG2.html.");
        put("VOLUME.TXT", volume);
        // The pages' title is the document's first line of words.
        const ProcessOutcome page = selfdoc({"web", path("VOLUME.TXT"), "--title", "line 1 of the text, part " + number + " of 2",
                                             "-o", path("volume.html")});
        ASSERT_EQ(page.status, 0) << page.err;
        const std::vector<uint8_t> split_page = file("LONG" + number + ".html");
        std::string unlinked(split_page.begin(), split_page.end());
        const std::size_t at = unlinked.find(linked);
        ASSERT_NE(at, std::string::npos) << "page " << number << " names the pages beside it";
        unlinked.erase(at, linked.size());
        const std::vector<uint8_t> one_page = file("volume.html");
        EXPECT_TRUE(std::string(one_page.begin(), one_page.end()) == unlinked) << "page " << number;
    }
}

// Without --split, a document too large says so before anything else: where
// it stops fitting, by how many bytes, and that --split makes volumes of it.
TEST_F(SplitVolumes, WithoutSplitTheTooLargeErrorComesFirst) {
    put("reference_manual.md", "<b>raw</b>\n\n" + manual());
    const ProcessOutcome built = selfdoc({"build", path("reference_manual.md")});
    EXPECT_EQ(built.status, 1);
    const std::string error = path("reference_manual.md") + ":";
    ASSERT_EQ(built.err.rfind(error, 0), 0u) << built.err;
    const std::string first_line = built.err.substr(0, built.err.find('\n'));
    EXPECT_NE(first_line.find(": error: document too large by "), std::string::npos) << first_line;
    EXPECT_EQ(first_line.find("(converted)"), std::string::npos) << first_line;
    EXPECT_NE(built.err.find(path("reference_manual.md") + ": note: build, convert and web take --split"), std::string::npos)
        << built.err;
    EXPECT_LT(built.err.find("document too large"), built.err.find("raw HTML is left out"));
    EXPECT_EQ(volume_names(listing(), ".EXE"), std::vector<std::string>{});
}

// check --split checks the volumes that build --split makes, and says what
// it finds in one with the volume's name.
TEST_F(SplitVolumes, CheckTakesSplitAndChecksEachVolume) {
    put("reference_manual.md", manual());
    const ProcessOutcome whole = selfdoc({"check", path("reference_manual.md")});
    EXPECT_EQ(whole.status, 1);
    const ProcessOutcome checked = selfdoc({"check", "--split", path("reference_manual.md")});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.out, "0 warnings, 0 errors\n");
    EXPECT_NE(checked.err.find(path("reference_manual.md") + ": note: REFEREN1.EXE: the text and its line table take"),
              std::string::npos)
        << checked.err;
    EXPECT_NE(checked.err.find("REFEREN3.EXE"), std::string::npos) << checked.err;
    EXPECT_EQ(listing(), std::vector<std::string>{"reference_manual.md"});
    EXPECT_EQ(selfdoc({"check", "--split", "-"}).status, 2);
}

// convert writes the text of a document too large for one program, for the
// author to tune: a warning says by how much, and that build --split takes it.
TEST_F(SplitVolumes, ConvertWritesATextTooLargeWithAWarning) {
    put("reference_manual.md", manual());
    const ProcessOutcome converted = selfdoc({"convert", path("reference_manual.md"), "-o", path("manual.txt")});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.err.rfind(path("reference_manual.md") + ":", 0), 0u) << converted.err;
    const std::string first_line = converted.err.substr(0, converted.err.find('\n'));
    EXPECT_NE(first_line.find(": warning: document too large by "), std::string::npos) << first_line;
    EXPECT_TRUE(first_line.ends_with(" [-Wsize]")) << first_line;
    EXPECT_NE(converted.err.find("note: 'selfdoc build --split' makes it a set of volumes"), std::string::npos)
        << converted.err;
    const ProcessOutcome built = selfdoc({"build", "--split", path("manual.txt"), "-o", path("MANUAL.EXE")});
    EXPECT_EQ(built.status, 0) << built.err;
    EXPECT_GE(volume_names(listing(), ".EXE").size(), 3u);

    const ProcessOutcome refused =
        selfdoc({"convert", "-Werror=size", path("reference_manual.md"), "-o", path("refused.txt")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(folder.files().contains("refused.txt"));
}

}  // namespace
