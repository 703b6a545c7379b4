// selfdoc's web page in a real browser for the tests: a headless Chromium,
// driven by page_driver.mjs, opens pages from file:// and presses keys in
// them as a reader does.
#pragma once

#include "dosbox/child_process.h"
#include "platform/pc/pc_machine.h"
#include "tests/support/script_keys.h"
#include "tests/support/temporary_folder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace browser_test {

struct Download {
    std::string name;
    std::vector<uint8_t> bytes;
};

// What a run of a page showed and handed to the browser.
struct PageRun {
    std::vector<pc::ScreenSnapshot> waits;  // at the wait for each key
    pc::ScreenSnapshot last;                // once the keys are done
    bool ended = false;                     // the program ended (Esc)
    bool ended_line = false;                // the line that offers a new start shows
    std::vector<Download> downloads;
    std::vector<std::string> prints;        // the texts the print dialog was opened with
    std::vector<std::string> unprevented;   // keys the page left to the browser
    bool scrolled = false;
    std::vector<std::string> offsite;       // requests that left the page's file
    std::optional<pc::ScreenSnapshot> restarted;  // the first screen after a new start
    bool ended_line_after_restart = false;
    std::pair<double, double> shown_size;   // the screen's width and height in CSS pixels
};

struct RunOptions {
    std::optional<std::pair<int, int>> viewport;  // the window's width and height
    bool restart = false;                         // start it again once it has ended
    bool served = false;                          // from a web server rather than file://
    std::vector<std::string> browser_keys;        // pressed first, by name, for the browser to keep
};

// A page to run, with its keys.
struct PageToRun {
    std::filesystem::path page;
    viewer_test::Script script;
    RunOptions options;
};

struct PageFigures {
    double first_screen_ms;  // from navigation to the first screen drawn
    double page_down_ms;     // the page's work for one PgDn
};

// Milliseconds a key, the core's run alone with every key queued.
struct CoreTimes {
    double page_module_ms;
    double other_module_ms;
};

// One browser for a test program's pages; it goes with the object.
class BrowserPages {
public:
    BrowserPages();
    ~BrowserPages();
    BrowserPages(const BrowserPages&) = delete;
    BrowserPages& operator=(const BrowserPages&) = delete;

    PageRun run(const std::filesystem::path& page, const viewer_test::Script& script, const RunOptions& options = {});
    // Many pages, at_once of them at a time; the runs in the same order.
    std::vector<PageRun> runs(std::span<const PageToRun> pages, int at_once);
    // The screen element at the first key wait, frame frames into the
    // blinking's cycle of 32: from 0 to 7 the cursor and blinking text show,
    // from 24 to 31 neither does.
    void screenshot(const std::filesystem::path& page, const std::filesystem::path& png, int frame);
    PageFigures figures(const std::filesystem::path& page, int presses);
    // The page's viewer module and another one, run on the same keys.
    CoreTimes core_times(const std::filesystem::path& page, const std::filesystem::path& other_module,
                         std::span<const pc::Key> keys, int rounds);

private:
    // The driver's answer; pages says how many pages it opens for it.
    nlohmann::json ask(const nlohmann::json& request, int pages = 1);

    int channel_ = -1;
    host::TemporaryFolder log_folder_;
    std::optional<dosbox::ChildProcess> driver_;
};

// The key's name as the browser's keyboard events give it ("PageDown", "a",
// "Shift+F1"), from the page's own key table; nothing for a key no browser
// key stands for there (Ctrl and Alt keys, bytes above 0x7F).
std::optional<std::string> browser_key_name(pc::Key key);

}  // namespace browser_test
