// SPDX-License-Identifier: MIT
// The figures of Markdown in: how long converting a file of each pattern
// known to cost a Markdown or HTML parser more than linear time takes, at a
// quarter of the size and at the full size, and how large the text made is.
// Linear time shows as a fourfold time. The patterns that the reading
// defuses are measured again in indented code and in an HTML block, where
// they are read as they are written. A report, not a test of speed.
#include "markdown/markdown_conversion.h"
#include "text/utf8.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t full_size = 256 * 1024;
constexpr int runs_timed = 3;  // the fastest of them counts

std::string repeated(std::string_view piece, std::size_t size) {
    std::string text;
    while (text.size() + piece.size() <= size) text += piece;
    return text;
}

// Chinese as README translations write it: Han without spaces, Latin words
// and digits among it, full-width punctuation.
constexpr std::string_view chinese_paragraph =
    "\u53EF\u4EE5\u4F7F\u7528bat\u67E5\u770B\u6587\u4EF6\uFF0Cbat\u4F1A\u81EA\u52A8\u8BC6\u522B"
    "\u8BED\u6CD5\u5E76\u9AD8\u4EAE\u663E\u793A\u3002\u5B83\u8FD8\u652F\u6301Git\u96C6\u6210\uFF0C"
    "\u663E\u793A\u6587\u4EF6\u7684\u4FEE\u6539\u3002\u5B89\u88C5\u5F88\u7B80\u5355\uFF1A\u5728"
    "\u5927\u591A\u6570Linux\u53D1\u884C\u7248\u4E2D\uFF0C\u53EF\u4EE5\u76F4\u63A5\u901A\u8FC7"
    "\u5305\u7BA1\u7406\u5668\u5B89\u88C5\u7248\u672C0.24\u3002";

// The characters first to last in turn, again and again: ICU reads each
// once, and none twice as one word.
std::string every_character(char32_t first, char32_t last, std::size_t size) {
    std::string text;
    for (char32_t character = first; text.size() + 4 <= size; character = character == last ? first : character + 1)
        text::append_utf8(text, character);
    return text;
}

struct Pattern {
    const char* name;
    std::function<std::string(std::size_t)> made;
    bool defused = false;  // in Markdown's text; in code and HTML it is read as written
};

const Pattern patterns[] = {
    {"quotes on one line", [](std::size_t size) { return std::string(size - 2, '>') + " x"; }, true},
    {"list items on one line", [](std::size_t size) { return repeated("- ", size - 1) + "x"; }, true},
    {"numbered items on one line", [](std::size_t size) { return repeated("1. ", size - 1) + "x"; }, true},
    {"lines after deep quotes", [](std::size_t size) { return std::string(size / 4, '>') + " a\n" + repeated("a\n", size / 2); }},
    {"lines after deep lists", [](std::size_t size) { return repeated("- ", size / 4) + "a\n" + repeated("a\n", size / 2); }},
    {"lists nested by indent",
     [](std::size_t size) {
         std::string text;
         for (std::size_t depth = 0; text.size() < size; ++depth) text += std::string(2 * depth, ' ') + "- a\n";
         return text;
     }},
    {"emphasis nested", [](std::size_t size) { return std::string(size / 2, '*') + "a" + std::string(size / 2, '*'); }},
    {"images that open in a link", [](std::size_t size) { return repeated("![[]()", size); }, true},
    {"images nested", [](std::size_t size) { return repeated("![", size / 2) + "a" + repeated("](b)", size / 2); }},
    {"brackets nested", [](std::size_t size) { return std::string(size / 2, '[') + "a" + std::string(size / 2, ']'); }},
    {"unclosed <http://", [](std::size_t size) { return repeated("<http://a", size); }},
    {"unclosed <?", [](std::size_t size) { return repeated("a <? ", size); }, true},
    {"unclosed <!X", [](std::size_t size) { return repeated("a <!A ", size); }, true},
    {"unclosed <![CDATA[", [](std::size_t size) { return repeated("a <![CDATA[ ", size); }, true},
    {"unclosed <!--", [](std::size_t size) { return repeated("a <!-- ", size); }},
    {"bare www. links", [](std::size_t size) { return repeated("www.a ", size); }},
    {"bare addresses and @", [](std::size_t size) { return repeated("a@b.c@", size); }},
    {"a link's closing parentheses", [](std::size_t size) { return "http://a" + std::string(size - 8, ')'); }},
    {"a reference used often",
     [](std::size_t size) { return "[a]: <" + std::string(size / 2, 'x') + ">\n\n" + repeated("[a]", size / 2); }, true},
    {"a short reference used often",
     [](std::size_t size) { return "[a]: " + std::string(1000, 'x') + "\n\n" + repeated("[a]", size); }, true},
    {"a wide table's rows",
     [](std::size_t size) { return repeated("|a", 4000) + "|\n" + repeated("|-", 4000) + "|\n" + repeated("|b\n", size - 16000); },
     true},
    {"a table of too many cells",
     [](std::size_t size) { return repeated("|a", 250) + "|\n" + repeated("|-", 250) + "|\n" + repeated("|b\n", size - 1002); },
     true},
    {"a header row of many cells",
     [](std::size_t size) { return repeated("|a", size / 4) + "|\n" + repeated("|-", size / 4) + "|\n"; }, true},
    {"a body row of many cells", [](std::size_t size) { return "|a|\n|-|\n" + std::string(size - 9, '|') + "\n"; }, true},
    {"delimiter rows under no header", [](std::size_t size) { return "a\n" + repeated("|-|-|\n|-|\n", size - 2); }, true},
    {"footnotes referred to", [](std::size_t size) { return "[^a]: b\n\n" + repeated("[^a] ", size); }},
    {"HTML nested, end tags astray", [](std::size_t size) { return repeated("<div>", size / 2) + repeated("</x>", size / 2); }},
    {"HTML inline, end tags astray", [](std::size_t size) { return "x " + repeated("<b>", size / 2) + repeated("</i>", size / 2); }},
    {"HTML nested deep", [](std::size_t size) { return repeated("<div>", size) + "x"; }},
    {"HTML attributes", [](std::size_t size) {
         std::string text = "<a";
         for (int i = 0; text.size() < size; ++i) text += " b" + std::to_string(i);
         return text + ">";
     }},
    {"HTML table cells spanning", [](std::size_t size) { return "<table>" + repeated("<tr><td colspan=1000>x", size); }},
    {"HTML comments unclosed", [](std::size_t size) { return repeated("<p><!-- ", size); }},
    {"HTML line breaks alone", [](std::size_t size) { return repeated("<br> ", size) + "x"; }},
    {"HTML anchors alone", [](std::size_t size) { return repeated("<a name=x></a>\n\n", size) + "# x"; }},
    {"HTML lists of stray text", [](std::size_t size) { return "<ul>" + repeated("x <b>y</b> ", size); }},
    {"':a' repeated", [](std::size_t size) { return repeated(":a", size); }},
    {"times of day", [](std::size_t size) { return repeated("12:30:45 ", size); }},
    {"IPv6 addresses", [](std::size_t size) { return repeated("fe80::1:2:3 2001:db8::ff00:42:8329 ", size); }},
    {"table delimiter rows", [](std::size_t size) { return repeated("|:-:|:-:|:-:|\n", size); }},
    {"shortcodes", [](std::size_t size) { return repeated(":rocket: :tada: :+1: :fr: :rofl: ", size); }},
    {"one Han character repeated", [](std::size_t size) { return repeated("\u6F22", size); }},
    {"a Chinese paragraph", [](std::size_t size) { return repeated(chinese_paragraph, size); }},
    {"Han characters in turn", [](std::size_t size) { return every_character(0x4E00, 0x9FFF, size); }},
    {"rare Han characters in turn", [](std::size_t size) { return every_character(0x20000, 0x2A6DF, size); }},
};

struct Measure {
    double seconds;
    std::size_t text_size;
    std::size_t diagnostics;
};

Measure measured(const std::string& markdown) {
    markdown::ConversionOptions options;
    options.transliterate = true;
    Measure best{1e9, 0, 0};
    for (int run = 0; run < runs_timed; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const markdown::Conversion conversion = markdown::convert_markdown(
            std::span(reinterpret_cast<const uint8_t*>(markdown.data()), markdown.size()), options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = {std::min(best.seconds, seconds), conversion.whole.text.size(), conversion.diagnostics.size()};
    }
    return best;
}


// Each line of the text set in by the indent of code.
std::string indented(const std::string& text) {
    std::string out = "    ";
    for (const char character : text) {
        out += character;
        if (character == '\n') out += "    ";
    }
    return out;
}

// The text in an HTML block, which no blank line ends.
std::string in_html(const std::string& text) { return "<pre>\n" + text + "\n</pre>\n"; }

void report(const std::string& name, const std::function<std::string(std::size_t)>& made) {
    const Measure quarter = measured(made(full_size / 4));
    const Measure full = measured(made(full_size));
    std::printf("  %-40s %8.3f s %8.3f s %10zu B %6zu\n", name.c_str(), quarter.seconds, full.seconds, full.text_size,
                full.diagnostics);
}

}  // namespace

// With an argument, only the patterns whose name holds it.
int main(int argc, char** argv) {
    const std::string_view wanted = argc > 1 ? argv[1] : "";
    std::printf("Markdown in, the patterns that cost parsers more than linear time:\n");
    std::printf("  %-40s %10s %10s %12s %6s\n", "pattern", "64 KB", "256 KB", "text made", "said");
    for (const Pattern& pattern : patterns) {
        if (std::string_view(pattern.name).find(wanted) == std::string_view::npos) continue;
        report(pattern.name, pattern.made);
        if (!pattern.defused) continue;
        report(std::string(pattern.name) + ", in code", [&](std::size_t size) { return indented(pattern.made(size)); });
        report(std::string(pattern.name) + ", in HTML", [&](std::size_t size) { return in_html(pattern.made(size)); });
    }
    return 0;
}
