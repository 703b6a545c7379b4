// SPDX-License-Identifier: MIT
// Markdown made at random from every construct, the HTML written in it too,
// nested, at every width and in every theme: the conversion succeeds, check
// finds nothing in the text, and no word is cut.
#include "authoring/document_check.h"
#include "image/viewer_area.h"
#include "markdown/markdown_conversion.h"
#include "markdown/markdown_reader.h"
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

constexpr int documents_made = 300;
constexpr int deepest_nesting = 4;

class MarkdownMaker {
public:
    explicit MarkdownMaker(unsigned seed) : random_(seed) {}

    std::string document() {
        std::string text;
        const int blocks = number(1, 12);
        for (int i = 0; i < blocks; ++i) text += block("", 0) + "\n";
        return text;
    }

private:
    int number(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    std::string word() {
        static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz~\\*_`#|";
        std::string word;
        const int length = number(1, number(0, 5) == 0 ? 40 : 9);
        const int last_letter = static_cast<int>(number(0, 3) == 0 ? letters.size() - 1 : 25);  // marks now and then
        for (int i = 0; i < length; ++i) word += letters[static_cast<std::size_t>(number(0, last_letter))];
        return word;
    }

    std::string words(int most) {
        static constexpr std::string_view marks[] = {"", "", "", "*", "**", "`", "~~"};
        std::string text;
        const int count = number(1, most);
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += number(0, 12) == 0 ? "  \n" : " ";
            const std::string_view mark = marks[number(0, 6)];
            std::string piece = word();
            if (number(0, 10) == 0) piece = "[" + piece + "](http://" + word() + ")";
            if (number(0, 15) == 0) piece = "<http://" + word() + ">";
            if (number(0, 12) == 0) piece = html_inline(piece);
            text += std::string(mark) + piece + std::string(mark);
        }
        return text;
    }

    // A word in an inline tag, or beside one; some have no meaning on the
    // screen, some are left open.
    std::string html_inline(const std::string& word) {
        static constexpr std::string_view tags[] = {"b", "i", "em", "strong", "code", "kbd", "sup", "sub", "s", "span", "blink"};
        const std::string_view tag = tags[number(0, std::size(tags) - 1)];
        switch (number(0, 5)) {
        case 0: return word + "<br>";
        case 1: return "<img src=\"" + word + ".png\" alt=\"" + word + "\">";
        case 2: return "<a href=\"http://" + word + "\">" + word + "</a>";
        case 3: return "<" + std::string(tag) + ">" + word;
        default: return "<" + std::string(tag) + ">" + word + "</" + std::string(tag) + ">";
        }
    }

    // A block of HTML on one line, as Markdown has them, or one that holds Markdown.
    std::string html_block(const std::string& indent) {
        const std::string a = words(4), b = words(4);
        switch (number(0, 11)) {
        case 0: return indent + "<details><summary>" + a + "</summary>\n\n" + indent + b + "\n\n" + indent + "</details>\n";
        case 1: return indent + "<table><tr><th>" + a + "<th>" + b + "<tr><td colspan=\"2\">" + words(8) + "</table>\n";
        case 2: return indent + "<pre>" + a + "\t" + b + "</pre>\n";
        case 3: return indent + "<center>" + a + "</center>\n";
        case 4: return indent + "<dl><dt>" + a + "<dd>" + b + "</dl>\n";
        case 5: return indent + "<ul><li>" + a + "<li>" + b + "</ul>\n";
        case 6: return indent + "<p align=\"center\">" + a + "<br>" + b + "</p>\n";
        case 7: return indent + "<!-- " + a + " -->\n";
        case 8: return indent + "<h3>" + a + "</h3>\n";
        case 9: return indent + "<blockquote>" + a + "</blockquote>\n";
        case 10: return indent + "<div>\n\n" + indent + b + "\n";  // left open
        default: return indent + "<video>" + a + "</video>\n";
        }
    }

    std::string block(const std::string& indent, int depth) {
        switch (number(0, depth < deepest_nesting ? 8 : 4)) {
        case 4: return html_block(indent);
        case 0: return indent + std::string(static_cast<std::size_t>(number(1, 6)), '#') + " " + words(6) + "\n";
        case 1: {
            std::string code = indent + "```\n";
            for (int line = number(0, 4); line > 0; --line)
                code += indent + std::string(static_cast<std::size_t>(number(0, 120)), "x ~"[number(0, 2)]) + "\n";
            return code + indent + "```\n";
        }
        case 2: return indent + "---\n";
        case 3: {
            const int columns = number(1, 6);
            std::string table = indent + "|";
            std::string rule = indent + "|";
            for (int column = 0; column < columns; ++column) {
                table += " " + words(3) + " |";
                rule += std::string(":-:|", number(0, 1) ? 0 : 1, 3) + "|";
            }
            table += "\n" + rule + "\n";
            for (int row = number(0, 3); row > 0; --row) {
                table += indent + "|";
                for (int column = 0; column < columns; ++column) table += " " + words(8) + " |";
                table += "\n";
            }
            return table;
        }
        case 5: return block(indent + "> ", depth + 1);
        case 6:
        case 7: {
            std::string list;
            const bool ordered = number(0, 1) == 1;
            for (int item = number(1, 4); item > 0; --item) {
                const std::string marker = ordered ? std::to_string(number(1, 120)) + ". " : "- ";
                std::string content = block(indent + std::string(marker.size(), ' '), depth + 1);
                list += indent + marker + content.substr(indent.size() + marker.size());
            }
            return list;
        }
        default: return indent + words(30) + "\n";
        }
    }

    std::mt19937 random_;
};

markdown::ConversionOptions options_for(int seed) {
    markdown::ConversionOptions options;
    options.width = markdown::narrowest_width + static_cast<std::size_t>(seed) % (markdown::widest_width - markdown::narrowest_width + 1);
    options.theme = &markdown::themes()[static_cast<std::size_t>(seed) % markdown::themes().size()];
    return options;
}

std::span<const uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The words of the parsed text, at every depth.
void words_of(const markdown::Runs& runs, std::set<std::string>& words) {
    const std::string text = markdown::plain_text(runs);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.insert(text.substr(start, end - start));
        start = end + 1;
    }
}

void words_of(const std::vector<markdown::Block>& blocks, std::set<std::string>& words) {
    for (const markdown::Block& block : blocks) {
        words_of(block.runs, words);
        for (const auto& row : block.table.rows) {
            for (const markdown::Runs& cell : row) words_of(cell, words);
        }
        words_of(block.children, words);
    }
}

// However narrow its line, nested or in a table: no word is cut.
TEST(GeneratedMarkdown, EveryWordShowsWhole) {
    for (int seed = 0; seed < documents_made; ++seed) {
        const std::string text = MarkdownMaker(static_cast<unsigned>(seed)).document();
        markdown::ConversionOptions options = options_for(seed);
        options.title = "";  // no word spaced out in the frame
        const markdown::Conversion conversion = markdown::convert_markdown(bytes_of(text), options);
        ASSERT_FALSE(conversion.has_errors()) << text;
        const std::string seen = markdown_test::seen(conversion.whole.text);
        std::set<std::string> words;
        const std::span<const uint8_t> bytes = bytes_of(text);
        const authoring::ReadingOptions reading = markdown::markdown_reading({});
        const authoring::SourceText characters = authoring::read_document(bytes, reading);
        words_of(markdown::read_markdown(bytes, reading, [&]() -> const authoring::SourceText& { return characters; }).blocks,
                 words);
        for (const std::string& word : words) {
            // Code page 437 bytes, as the text shows them.
            const std::string glyphs = authoring::glyphs_of(word);
            if (seen.find(glyphs) == std::string::npos)
                ADD_FAILURE() << "seed " << seed << ", width " << options.width << ": '" << glyphs << "' is cut\n"
                              << text << "\n" << seen;
        }
    }
}

TEST(GeneratedMarkdown, ConvertsToATextCheckFindsNothingIn) {
    for (int seed = 0; seed < documents_made; ++seed) {
        const std::string text = MarkdownMaker(static_cast<unsigned>(seed)).document();
        const markdown::ConversionOptions options = options_for(seed);
        const markdown::Conversion conversion = markdown::convert_markdown(bytes_of(text), options);
        ASSERT_FALSE(conversion.has_errors()) << text;
        authoring::CheckOptions check;
        check.reading.encoding = authoring::Encoding::cp437;
        const auto checked = authoring::check_document(conversion.whole.text, check, viewer_area::bytes().size());
        for (const auto& diagnostic : checked.diagnostics)
            ADD_FAILURE() << "seed " << seed << ", width " << options.width << ": " << diagnostic.line << ":"
                          << diagnostic.column << " " << diagnostic.message << "\n" << text;
    }
}

}  // namespace
