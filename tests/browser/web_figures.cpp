// SPDX-License-Identifier: MIT
// The web page's figures, printed by the test run: the page's and the viewer
// module's size, what asyncify costs in size and time, the time to the first
// screen and the time a PgDn takes in the page.
#include "host/file_io.h"
#include "tests/browser/browser_page.h"
#include "tests/support/command_tour.h"
#include "tests/support/selfdoc_process.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>

namespace {

namespace fs = std::filesystem;

constexpr int page_down_presses = 200;
constexpr int first_screen_loads = 9;
constexpr int tour_rounds = 4000;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: web_figures PROGRAM.EXE\n";
        return 2;
    }
    try {
        print_figures(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "web_figures: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
