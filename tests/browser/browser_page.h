// SPDX-License-Identifier: MIT
// selfdoc's web page in a real browser for the tests: a headless Chromium or
// Firefox ESR, driven by page_driver.mjs, opens pages from file:// and
// presses keys in them as a reader does.
#pragma once

#include "dosbox/child_process.h"
#include "platform/pc/pc_machine.h"
#include "tests/support/script_keys.h"
#include "tests/support/temporary_folder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace browser_test {

// Debian's chromium through playwright-core, or its firefox-esr through
// puppeteer-core over WebDriver BiDi, which does less (firefox_pages.mjs).
enum class Engine { chromium, firefox };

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
    std::array<double, 4> shown_box{};      // its left, top, width and height
    std::array<double, 4> text_box{};       // the text layer's rows', in its font
    std::pair<double, double> window;       // the window's width and height
    bool scrollable = false;                // the page holds more than the window shows
    std::vector<std::vector<std::string>> texts;  // the text layer's rows at each wait, then at the end
    std::vector<std::string> said;          // the announcements, in order
    bool keys_shown = false;                // the key bar
    std::vector<std::string> cues;          // each text of the line that says a character was refused
    std::string hash;                       // the address's, at the end
    bool history_grew = false;
    std::vector<std::string> violations;    // axe-core's findings, when asked
    std::vector<std::pair<std::string, std::string>> links;  // each link's text and href, at the end
    std::string url;                        // the page's address at the end
    std::array<double, 4> stage_box{};      // the room the screen takes, at the end
    std::vector<std::array<double, 4>> sizes;  // the screen's place and size at each wait, then at the end
    std::vector<bool> typing_shown;         // whether the prompt's field is in the page, at each wait
    std::vector<bool> found;                // for each find step, whether the browser's find found it in the text view
    std::vector<std::string> focus;         // for each tab step, the control it left the focus on
    std::string title;                      // the page's title and its heading
    std::string heading;
    std::string spoken;                     // the live region's words at the end
    bool viewing = false;                   // the text view shows, at the end
    std::string view_text;                  // the text view's lines, or a Markdown page's text
    std::string view_html;
    // With print: what paper shows, and the words it breaks across two
    // lines where the browser can tell (not Firefox, whose print is a PDF).
    struct Paper {
        std::string text;
        std::optional<std::vector<std::string>> broken;
    };
    std::optional<Paper> printed;
};

struct RunOptions {
    std::optional<std::pair<int, int>> viewport;  // the window's width and height
    bool restart = false;                         // start it again once it has ended
    bool served = false;                          // from a web server rather than file://
    std::vector<std::string> browser_keys;        // pressed first, by name, for the browser to keep
    double scale = 0;                             // the device's pixels a CSS pixel; 0: 1, the rows share a context
    bool touch = false;                           // a phone: a touch screen, its viewport rules
    std::string hash;                             // the address's ("#line=12")
    // The reader's doings instead of the script's keys, as page_driver.mjs
    // takes them ({"tap": "PgDn"}, {"swipe": [0, -5], "waits": 5}, ...).
    std::optional<nlohmann::json> steps;
    bool axe = false;                             // what axe-core finds at the end
    bool clock = false;                           // the page's clock paused: timers run only in {"pause": ms} steps
    bool print = false;                           // what paper shows at the end
};

// Where the screen is drawn for a picture of it.
struct ShotOptions {
    double scale = 1;                             // the device's pixels a CSS pixel
    std::optional<std::pair<int, int>> viewport;  // the window, 800 by 600 unless told
    bool touch = false;
    double zoom = 0;                              // pinched in this far: the canvas's own pixels
};

// A page to run, with its keys.
struct PageToRun {
    std::filesystem::path page;
    viewer_test::Script script;
    RunOptions options;
};

struct PageFigures {
    double first_screen_ms;        // from navigation to the first screen drawn, the median of some loads
    double phone_first_screen_ms;  // the same on a phone
    double page_down_ms;           // the page's work for one PgDn
};

// Milliseconds a key, the core's run alone with every key queued.
struct CoreTimes {
    double page_module_ms;
    double other_module_ms;
};

// One browser for a test program's pages; it goes with the object.
class BrowserPages {
public:
    explicit BrowserPages(Engine engine = Engine::chromium);
    ~BrowserPages();
    BrowserPages(const BrowserPages&) = delete;
    BrowserPages& operator=(const BrowserPages&) = delete;

    PageRun run(const std::filesystem::path& page, const viewer_test::Script& script, const RunOptions& options = {});
    // Many pages, at_once of them at a time; the runs in the same order.
    std::vector<PageRun> runs(std::span<const PageToRun> pages, int at_once);
    // The screen element at the first key wait, frame frames into the
    // blinking's cycle of 32: from 0 to 7 the cursor and blinking text show,
    // from 24 to 31 neither does.
    // The window at device scale, the screen's place in it in device pixels;
    // zoomed, the canvas's pixels and its place in the zoomed screen.
    std::array<double, 4> screenshot(const std::filesystem::path& page, const std::filesystem::path& png, int frame,
                                     const ShotOptions& options = {});
    // An element of a page without a program (an HTML shot), its fonts loaded.
    void element_shot(const std::filesystem::path& page, std::string_view selector, const std::filesystem::path& png);
    PageFigures figures(const std::filesystem::path& page, int presses, int loads);
    // The page's viewer module and another one, run on the same keys.
    CoreTimes core_times(const std::filesystem::path& page, const std::filesystem::path& other_module,
                         std::span<const pc::Key> keys, int rounds);
    Engine engine() const { return engine_; }

private:
    // The driver's answer; pages says how many pages it opens for it.
    nlohmann::json ask(const nlohmann::json& request, int pages = 1);

    Engine engine_;
    int channel_ = -1;
    host::TemporaryFolder log_folder_;
    std::optional<dosbox::ChildProcess> driver_;
};

// The key's name as the browser's keyboard events give it ("PageDown", "a",
// "Shift+F1"), from the page's own key table, or a character of the upper
// half of code page 437 ("é") typed with no scan code; nothing for a key no
// browser key stands for (Ctrl and Alt keys).
std::optional<std::string> browser_key_name(pc::Key key);

}  // namespace browser_test
