// SPDX-License-Identifier: MIT
// The web page's figures, printed by the test run: the page's and the viewer
// module's size, what asyncify costs in size and time, the time to the first
// screen and the time a PgDn takes in the page; and the time selfdoc web
// takes on the Markdown that once cost it far more than check takes.
#include "host/file_io.h"
#include "tests/browser/browser_page.h"
#include "tests/support/command_tour.h"
#include "tests/support/selfdoc_process.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int page_down_presses = 200;
constexpr int first_screen_loads = 9;
constexpr int tour_rounds = 4000;
constexpr int runs_timed = 3;  // the fastest of them counts

double percent_more(double with, double without) { return 100.0 * (with - without) / without; }

void print_figures(const fs::path& program) {
    const test_support::TemporaryFolder folder;
    const fs::path page = folder.path() / "page.html";
    const auto made = test_support::run_selfdoc({"web", fs::absolute(program).string(), "-o", page.string()}, folder.path());
    if (made.status != 0) throw std::runtime_error("selfdoc web: " + made.err);

    const std::uintmax_t module_size = fs::file_size(WEB_VIEWER_WASM);
    const std::uintmax_t plain_size = fs::file_size(WEB_VIEWER_WASM_WITHOUT_ASYNCIFY);
    std::cout << std::fixed << std::setprecision(1) << "web page for " << program.string() << ": "
              << fs::file_size(page) << " bytes of HTML; the viewer module " << module_size << " bytes, "
              << plain_size << " without asyncify (" << std::showpos
              << percent_more(static_cast<double>(module_size), static_cast<double>(plain_size)) << std::noshowpos
              << " %)\n";

    browser_test::BrowserPages browser;
    const browser_test::PageFigures figures = browser.figures(page, page_down_presses, first_screen_loads);
    std::cout << std::setprecision(1) << "  first screen drawn " << figures.first_screen_ms
              << " ms after the page was asked for, in a window of 800 by 600; " << figures.phone_first_screen_ms
              << " ms on a phone of 390 by 844 at device scale 3 (the median of " << first_screen_loads
              << " loads each)\n"
              << std::setprecision(3)
              << "  PgDn in the page: " << figures.page_down_ms << " ms a key over " << page_down_presses
              << " (the core's run with its suspension and resumption; drawing is the next frame's)\n";

    std::vector<pc::Key> keys = viewer_test::whole_tour().keys();
    const browser_test::CoreTimes times = browser.core_times(page, WEB_VIEWER_WASM_WITHOUT_ASYNCIFY, keys, tour_rounds);
    std::cout << "  the core alone over the command tour (" << keys.size() << " keys, queued): " << times.page_module_ms
              << " ms a key with asyncify, " << times.other_module_ms << " without (" << std::setprecision(1)
              << std::showpos << percent_more(times.page_module_ms, times.other_module_ms) << std::noshowpos
              << " %)\n";
}

// The fastest of the runs of selfdoc with these arguments, in seconds.
double fastest(const std::vector<std::string>& arguments, const fs::path& folder) {
    double best = 1e9;
    for (int run = 0; run < runs_timed; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const auto ran = test_support::run_selfdoc(arguments, folder);
        if (ran.status != 0) throw std::runtime_error("selfdoc " + arguments.front() + ": " + ran.err);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct MarkdownPattern {
    const char* name;
    std::function<std::string()> made;
};

// A name given again and again, and a file split in volumes whose view each volume writes.
const MarkdownPattern markdown_patterns[] = {
    {"20000 anchors of one name",
     [] {
         std::string text;
         for (int anchor = 0; anchor < 20000; ++anchor) text += "<a name=\"x\"></a>\n";
         return text;
     }},
    {"headings, each with links to the last four",
     [] {
         std::string text;
         for (int heading = 0; text.size() < 843 * 1024; ++heading) {
             text += "## Heading number " + std::to_string(heading) + "\n\n";
             for (int linked = std::max(heading - 3, 0); linked <= heading; ++linked)
                 text += "[go " + std::to_string(linked) + "](#heading-number-" + std::to_string(linked) + ") ";
             text += "\n\n";
         }
         return text;
     }},
};

void print_markdown_figures() {
    std::cout << std::fixed << std::setprecision(2) << "  selfdoc web --split of Markdown, the fastest of " << runs_timed
              << " runs (check --split of the same file):\n";
    for (const MarkdownPattern& pattern : markdown_patterns) {
        const test_support::TemporaryFolder folder;
        const std::string text = pattern.made();
        folder.put("doc.md", text);
        const fs::path file = folder.path() / "doc.md";
        const double web = fastest({"web", "--split", file.string(), "-o", (folder.path() / "doc.html").string()}, folder.path());
        const double check = fastest({"check", "--split", file.string()}, folder.path());
        std::size_t pages = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            pages += entry.path().extension() == ".html";
        std::cout << "    " << pattern.name << ", " << text.size() << " bytes, " << pages << (pages == 1 ? " page: " : " pages: ") << web << " s ("
                  << check << " s)\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: web_figures PROGRAM.EXE\n";
        return 2;
    }
    try {
        print_figures(argv[1]);
        print_markdown_figures();
    } catch (const std::exception& error) {
        std::cerr << "web_figures: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
