// SPDX-License-Identifier: MIT
// selfdoc web's page in a headless Chromium, and what matters most of it in
// Firefox ESR too, keys pressed as a reader presses them: at every key wait its cells and cursor equal the viewer core's on the
// host and the real .EXE's on the emulated PC, and its text layer the rows;
// T gives a download of the stored text or prints the document as it shows;
// Esc leaves the last screen and a line to start again; the viewer's keys
// stay the page's. A phone's taps, swipes and typing move the document as
// the keys do; the screen is drawn at the device's pixels; the address
// holds the place; axe-core finds nothing amiss. And the HTML shot in a
// browser shows every pixel the PNG shot has.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "render/console_font.h"
#include "render/vga_palette.h"
#include "tests/browser/browser_page.h"
#include "tests/support/command_tour.h"
#include "tests/support/files.h"
#include "tests/support/png_pixels.h"
#include "tests/support/recorded_cases.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/viewer_run.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "web/web_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <ostream>

namespace browser_test {
namespace {

using viewer_test::Script;
using pc::Key;
namespace keys = viewer_test::keys;

// One browser at a time for all the tests this process runs: Chromium,
// unless a test asks for Firefox ESR, and each started as a test needs it.
// Two at once would slow the DOSBox runs that share the machine.
BrowserPages& browser(Engine engine = Engine::chromium) {
    static std::optional<BrowserPages> pages;
    if (!pages || pages->engine() != engine) {
        pages.reset();
        pages.emplace(engine);
    }
    return *pages;
}

// Colours that carry over lines, anchors for every function key, lines
// longer than the screen, the tilde's other forms, and enough lines to page.
std::string fixture_document() {
    std::string text = "~1FThe fixture: ~4Ered~1F, ~~ a tilde, ~x a tilde too\n";
    for (int line = 1; line <= 70; ++line) {
        if (line % 7 == 0) text += "~#" + std::to_string(line / 7 % 10) + "~2ESection " + std::to_string(line / 7) + "~1F\n";
        text += "line " + std::to_string(line) + (line % 5 == 0 ? std::string(130, '=') + " tail" : "") + "\n";
    }
    return text;
}

struct DocumentText {
    const std::string& text;
};

// The page selfdoc web makes of a document or a program, in a folder of its own.
class Page {
public:
    explicit Page(const std::filesystem::path& input) { make(input); }
    explicit Page(DocumentText document) {
        folder_.put("DOC.TXT", std::span(reinterpret_cast<const uint8_t*>(document.text.data()), document.text.size()));
        make(folder_.path() / "DOC.TXT");
    }
    std::filesystem::path file() const { return folder_.path() / "page.html"; }

private:
    void make(const std::filesystem::path& input) {
        const auto made = test_support::run_selfdoc({"web", input.string(), "-o", file().string()}, folder_.path());
        EXPECT_EQ(made.status, 0) << made.err;
    }

    test_support::TemporaryFolder folder_;
};

// The text layer's rows: each cell's glyph as its character, a blank for NUL.
std::vector<std::string> screen_rows(const pc::ScreenSnapshot& screen) {
    std::vector<std::string> rows;
    for (int row = 0; row < pc::screen_rows; ++row) {
        std::string text;
        for (int column = 0; column < pc::screen_columns; ++column) {
            text::append_utf8(text, text::cp437_glyph(screen.cells[row * pc::screen_columns + column].character));
        }
        rows.push_back(text);
    }
    return rows;
}

// After every key and at the end, the text layer holds the screen's rows,
// each character over its cell: the rows span the screen, no more, no less.
void expect_text_layer(const PageRun& page) {
    ASSERT_EQ(page.texts.size(), page.waits.size() + 1);
    for (std::size_t i = 0; i <= page.waits.size(); ++i) {
        const pc::ScreenSnapshot& screen = i < page.waits.size() ? page.waits[i] : page.last;
        EXPECT_EQ(page.texts[i], screen_rows(screen)) << "the text layer at wait " << i + 1;
    }
    for (std::size_t i = 0; i < page.text_box.size(); ++i) {
        EXPECT_NEAR(page.text_box[i], page.shown_box[i], 1.0 / 16) << "the text layer's rows against the screen, edge " << i;
    }
}

// The page's screens against the outcome both other builds agreed on.
void expect_same_screens(const PageRun& page, const viewer_test::Outcome& expected) {
    // The outcome holds the screen at each key taken, then the last one.
    ASSERT_EQ(page.waits.size() + 1, expected.screens.size())
        << "the page waited for keys a different number of times";
    for (std::size_t i = 0; i < page.waits.size(); ++i) {
        EXPECT_TRUE(page.waits[i] == expected.screens[i])
            << "at key wait " << i + 1 << ": " << viewer_test::describe_difference(page.waits[i], expected.screens[i]);
    }
    EXPECT_TRUE(page.last == expected.last()) << "at the end: " << viewer_test::describe_difference(page.last, expected.last());
    EXPECT_EQ(page.ended, expected.quit);
    EXPECT_TRUE(page.offsite.empty()) << page.offsite.front();
    expect_text_layer(page);
    EXPECT_FALSE(page.scrolled);
    EXPECT_FALSE(page.scrollable) << "the page holds more than its window";
}

struct ScriptedCase {
    std::string name;
    Script keys;
};

// All 14 commands and every key of the field editor.
std::vector<ScriptedCase> scripted_cases() {
    std::vector<ScriptedCase> table{
        {"start_and_quit", Script{keys::esc}},
        {"paging", Script{keys::page_down}.repeated(4) << keys::page_up << keys::end << keys::page_down << keys::home},
        {"lines", Script{keys::down}.repeated(3) << keys::up << keys::up << keys::up << keys::up},
        {"sideways", Script{keys::right}.repeated(8) << keys::left << keys::home << keys::left},
        {"find_and_continue", Script{keys::typed('f')} << "TAIL" << keys::enter << keys::typed('c') << keys::typed('c')},
        {"find_without_a_hit_and_cancelled",
         Script{keys::typed('f')} << "zqxj" << keys::enter << keys::typed('f') << "li" << keys::esc},
        {"go_to_line", Script{keys::typed('n')} << "40" << keys::enter << keys::typed('n') << "9999" << keys::enter},
        // Every editor key: overwrite, insert, delete, the ends, backspace, and the cursor's moves.
        {"field_editor",
         Script{keys::typed('n')} << "12" << keys::left << keys::left << keys::ins << "3" << keys::del << keys::end
                                  << keys::backspace << keys::home << keys::right << keys::ins << "5" << keys::enter},
        {"field_editor_full_and_tab", Script{keys::typed('f')} << Script{keys::typed('w')}.repeated(40) << keys::tab
                                                                << keys::enter},
        {"keys_that_do_nothing", Script{keys::shift_f(3), keys::typed('q'), keys::space, keys::up}},
        {"print_or_save_cancelled", Script{keys::typed('t')} << "saved.txt" << keys::esc},
    };
    Script anchors;
    for (int number = 1; number <= 10; ++number) anchors << keys::f(number);
    table.push_back({"anchors", anchors});
    return table;
}

void PrintTo(const ScriptedCase& scripted, std::ostream* out) { *out << scripted.name; }

class ScriptedCases : public testing::TestWithParam<ScriptedCase> {};

TEST_P(ScriptedCases, ShowWhatTheOtherBuildsShow) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    expect_same_screens(browser().run(page.file(), GetParam().keys), viewer_test::run_viewer(document, GetParam().keys));
}

INSTANTIATE_TEST_SUITE_P(Browser, ScriptedCases, testing::ValuesIn(scripted_cases()),
                         [](const testing::TestParamInfo<ScriptedCase>& info) { return info.param.name; });

const std::filesystem::path sample_programs[] = {SAMPLE_PROGRAMS "/ORVELLO.EXE", SAMPLE_PROGRAMS "/KESTANE.EXE"};

// The tour of every command that the figures take, on both programs.
TEST(SamplePrograms, ShowWhatTheEmulatedPcShows) {
    const Script script = viewer_test::whole_tour();
    for (const std::filesystem::path& program : sample_programs) {
        SCOPED_TRACE(program.filename().string());
        const Page page(program);
        expect_same_screens(browser().run(page.file(), script), viewer_test::run_program(host::read_whole_file(program), script));
    }
}

// Frames into the blinking's cycle: both the cursor and blinking text shown, and neither.
constexpr int shown_frame = 1;
constexpr int hidden_frame = 28;

// The screen as the page drew it at a device pixel ratio, cut from the
// window's picture where it lies: on whole device pixels, or it fails.
test_support::RgbPicture page_screen(const Page& page, int frame, const ShotOptions& options = {},
                                     Engine engine = Engine::chromium) {
    const test_support::TemporaryFolder pictures;
    const std::array<double, 4> box = browser(engine).screenshot(page.file(), pictures.path() / "window.png", frame, options);
    const test_support::RgbPicture window = test_support::decode_png(host::read_whole_file(pictures.path() / "window.png")).picture;
    // Layout keeps 64ths of a CSS pixel: within one of them, a whole device pixel.
    for (const double length : box) EXPECT_NEAR(length, std::round(length), 1.0 / 32) << "the screen lies off the device's pixels";
    test_support::RgbPicture screen;
    screen.width = static_cast<int>(std::round(box[2]));
    screen.height = static_cast<int>(std::round(box[3]));
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            screen.pixels.push_back(window.at(static_cast<int>(std::round(box[0])) + x, static_cast<int>(std::round(box[1])) + y));
        }
    }
    return screen;
}

// The screen as the page drew it, against the screen pictures' drawing of the cells.
std::string picture_faults(const Page& page, int frame, const pc::ScreenSnapshot& screen, bool cursor) {
    const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    return test_support::picture_faults(page_screen(page, frame), screen, font,
                                        {.cursor = cursor, .bit7 = render::AttributeBit7::blink, .scale = 1});
}

TEST(SamplePrograms, OrvellosFirstScreenIsDrawnAsTheScreenPicturesDrawIt) {
    const std::filesystem::path orvello = sample_programs[0];
    const pc::ScreenSnapshot first = viewer_test::run_program(host::read_whole_file(orvello), Script{}).screens.front();
    EXPECT_EQ(picture_faults(Page(orvello), shown_frame, first, true), "");
}

TEST(Blinking, HidesTheCursorAndTheBlinkingTextInTurn) {
    // Attribute 0x9E: yellow on blue, blinking.
    const std::string document = "~1FStill ~9EBlinking~1F still\n";
    const Page page(DocumentText{document});
    const pc::ScreenSnapshot first = viewer_test::run_viewer(document, Script{}).screens.front();
    EXPECT_EQ(picture_faults(page, shown_frame, first, true), "");
    // Hidden, a blinking cell is its background alone: as a blank shows it.
    pc::ScreenSnapshot hidden = first;
    for (pc::Cell& cell : hidden.cells) {
        if (cell.attribute & 0x80) cell.character = ' ';
    }
    EXPECT_NE(hidden, first) << "the fixture shows no blinking text";
    EXPECT_EQ(picture_faults(page, hidden_frame, hidden, false), "");
}

TEST(Page, WorksFromAServerAndScalesTheScreenByWholeSteps) {
    const std::filesystem::path kestane = sample_programs[1];
    const Script script{keys::page_down};
    const viewer_test::Outcome expected = viewer_test::run_program(host::read_whole_file(kestane), script);
    const Page page(kestane);
    // The screen is 720 by 400 pixels; the line below it takes some height.
    // In a window smaller than that it shrinks to fit, its shape kept.
    const struct {
        std::pair<int, int> window;
        std::optional<std::pair<double, double>> shown;
    } sizes[] = {{{800, 600}, {{720, 400}}}, {{1600, 1000}, {{1440, 800}}}, {{2300, 1000}, {{1440, 800}}}, {{500, 300}, {}}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.window.first) + "x" + std::to_string(size.window.second));
        RunOptions options;
        options.viewport = size.window;
        options.served = true;
        const PageRun run = browser().run(page.file(), script, options);
        expect_same_screens(run, expected);
        if (size.shown) {
            EXPECT_EQ(run.shown_size, *size.shown);
        } else {
            EXPECT_LE(run.shown_size.first, size.window.first);
            EXPECT_LE(run.shown_size.second, size.window.second);
            EXPECT_NEAR(run.shown_size.first / run.shown_size.second, 720.0 / 400, 0.01);
        }
        EXPECT_FALSE(run.keys_shown) << "a mouse's window shows the key bar only when asked";
    }
}

// Every scripted case of the viewer's tests that a browser's keys can type,
// as the viewer tests ran it (ctest records them first).
TEST(RecordedCases, ShowWhatTheHostCoreShows) {
    const std::vector<viewer_test::RecordedCase> cases = viewer_test::read_recorded_cases(RECORDED_CASES);
    ASSERT_FALSE(cases.empty()) << "no cases in " RECORDED_CASES "; ctest records them (viewer_cases_recorded)";
    const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    const test_support::TemporaryFolder pages;
    std::vector<PageToRun> to_run;
    std::vector<const viewer_test::RecordedCase*> typable;
    for (const viewer_test::RecordedCase& recorded : cases) {
        Script script;
        bool typed = true;
        for (const pc::Key& key : recorded.keys) {
            typed = typed && browser_key_name(key).has_value();
            script << key;
        }
        if (!typed) continue;
        const auto block = image::make_block(viewer_test::stored_text(recorded.document), viewer_area::block_address());
        const std::string html = web::page_html({.title = recorded.name, .block = block, .font = font});
        const std::string name = std::to_string(to_run.size()) + ".html";
        pages.put(name, std::span(reinterpret_cast<const uint8_t*>(html.data()), html.size()));
        to_run.push_back({pages.path() / name, script, {}});
        typable.push_back(&recorded);
    }
    std::cout << typable.size() << " of the " << cases.size() << " recorded cases have keys a browser types\n";
    constexpr int pages_at_once = 6;
    const std::vector<PageRun> runs = browser().runs(to_run, pages_at_once);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(typable[i]->name);
        expect_same_screens(runs[i], viewer_test::run_on_host(typable[i]->document, to_run[i].script));
    }
}

// A text as the text view holds it: its lines, one after another.
std::string view_lines(std::string_view text) {
    std::string lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        if (!lines.empty() || at > 0) lines += '\n';
        lines += text.substr(at, end - at);
        at = end + 2;
    }
    return lines;
}

// The fixture as the screen shows it: its codes gone, its doubled tilde one.
std::string fixture_on_paper() {
    std::string text;
    for (const uint8_t byte : viewer_test::stored_text(fixture_document())) text += static_cast<char>(byte);
    std::string paper;
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = std::string_view(text).substr(at);
        if (rest.starts_with("~1F") || rest.starts_with("~4E") || rest.starts_with("~2E") ||
            (rest.starts_with("~#") && rest.size() > 2)) {
            at += 3;
        } else if (rest.starts_with("~~")) {
            paper += '~';
            at += 2;
        } else {
            paper += text[at++];
        }
    }
    return view_lines(paper);
}

struct Saving {
    std::string name;
    Script keys;
    std::vector<std::string> downloads;  // the names offered, each holding the stored text
    int prints;                          // how often the print dialog opened with it
};

std::vector<Saving> savings() {
    const Script save{keys::typed('t')};
    return {
        {"a_file", Script(save) << "saved.txt" << keys::enter, {"SAVED.TXT"}, 0},
        {"under_a_long_name", Script(save) << "manuscript.text" << keys::enter, {"MANUSCRI.TEX"}, 0},
        {"on_the_drive", Script(save) << "c:\\notes.txt" << keys::enter, {"NOTES.TXT"}, 0},
        // Enter alone reuses the name.
        {"twice", Script(save) << "saved.txt" << keys::enter << keys::page_down << save << keys::enter,
         {"SAVED.TXT", "SAVED.TXT"}, 0},
        {"to_lpt1", Script(save) << "LPT1" << keys::enter, {}, 1},
        {"to_lpt2", Script(save) << "lpt2:" << keys::enter, {}, 1},
        {"to_nul", Script(save) << "NUL" << keys::enter, {}, 0},
        {"to_aux", Script(save) << "aux.txt" << keys::enter, {}, 0},
        // The console shows the text on the screen, as DOS does, before the redraw.
        {"to_con", Script(save) << "CON" << keys::enter, {}, 0},
        // What DOS refuses writes nothing.
        {"a_wildcard", Script(save) << "a*.txt" << keys::enter, {}, 0},
        {"a_folder", Script(save) << "sub\\x.txt" << keys::enter, {}, 0},
        {"up_a_folder", Script(save) << "..\\x.txt" << keys::enter, {}, 0},
        {"two_dots", Script(save) << "a.b.c" << keys::enter, {}, 0},
        {"a_colon", Script(save) << "notes:" << keys::enter, {}, 0},
    };
}

void PrintTo(const Saving& saving, std::ostream* out) { *out << saving.name; }

class PrintOrSave : public testing::TestWithParam<Saving> {};

TEST_P(PrintOrSave, DownloadsTheStoredTextAndPrintsItAsItShows) {
    const std::string document = fixture_document();
    const Saving& saving = GetParam();
    const Page page(DocumentText{document});
    const PageRun run = browser().run(page.file(), saving.keys);
    expect_same_screens(run, viewer_test::run_viewer(document, saving.keys));

    const std::vector<uint8_t> stored = viewer_test::stored_text(document);
    std::vector<std::string> names;
    for (const Download& download : run.downloads) {
        names.push_back(download.name);
        EXPECT_TRUE(download.bytes == stored) << download.name << ": " << download.bytes.size() << " bytes, the stored text has "
                                              << stored.size();
    }
    EXPECT_EQ(names, saving.downloads);
    ASSERT_EQ(run.prints.size(), static_cast<std::size_t>(saving.prints));
    // Paper shows the text view: the document as the screen does, its lines kept.
    for (const std::string& printed : run.prints) EXPECT_EQ(printed, fixture_on_paper());
}

INSTANTIATE_TEST_SUITE_P(Browser, PrintOrSave, testing::ValuesIn(savings()),
                         [](const testing::TestParamInfo<Saving>& info) { return info.param.name; });

TEST(Quit, LeavesTheLastScreenAndALineToStartAgain) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    const Script script{keys::page_down, keys::esc};
    RunOptions options;
    options.restart = true;
    const PageRun run = browser().run(page.file(), script, options);
    const viewer_test::Outcome expected = viewer_test::run_viewer(document, script);
    expect_same_screens(run, expected);
    EXPECT_TRUE(run.ended_line);
    ASSERT_TRUE(run.restarted);
    EXPECT_TRUE(*run.restarted == expected.screens.front()) << viewer_test::describe_difference(*run.restarted, expected.screens.front());
    EXPECT_FALSE(run.ended_line_after_restart);
}

TEST(Keys, StayThePagesAndNeverScrollItButTabF11AndF12AreTheBrowsers) {
    // A window smaller than the screen at its smallest, so that there is somewhere to scroll to.
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    Script script{keys::page_down, keys::page_up, keys::down, keys::up, keys::right, keys::left, keys::end, keys::home,
                  keys::space};
    for (int number = 1; number <= 10; ++number) script << keys::f(number);
    script << keys::typed('f') << "ab" << keys::tab << keys::backspace << keys::esc << keys::esc;
    RunOptions options;
    options.viewport = std::pair{320, 200};
    options.browser_keys = {"F11", "F12", "Control+f", "Tab"};
    const PageRun run = browser().run(page.file(), script, options);
    EXPECT_EQ(run.unprevented, (std::vector<std::string>{"F11", "F12", "Control", "f", "Tab"})) << "the keys left to the browser";
    EXPECT_FALSE(run.scrolled);
    expect_same_screens(run, viewer_test::run_viewer(document, script));
}

// Every form of the tilde rule on paper: the codes and anchors gone, a
// doubled tilde one, a lost tilde lost, the others shown; the lines as they
// are, the long one whole; codes side by side, and one past some 5000 bytes
// without any.
TEST(Paper, PrintsTheDocumentAsTheScreenShowsIt) {
    std::string plain;
    for (int line = 0; line < 60; ++line) plain += std::string(80, '.') + "\n";
    const std::string document =
        "~1FA title~07\nplain text\n~#1Section one\ntwo ~~ tildes, ~x, ~ and ~\n~7 days, ~7F~\xC9\xCD\xBB\n"
        "x ~#\n" + std::string(100, '-') + "~4Eend\n~#2~1F~4E~07both\n" + plain + "~1Flast\n";
    std::string paper =
        "A title\r\nplain text\r\nSection one\r\ntwo ~ tildes, ~x, ~ and ~\r\n7 days, ~\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\r\n"
        "x \r\n" + std::string(100, '-') + "end\r\nboth\r\n";
    for (int line = 0; line < 60; ++line) paper += std::string(80, '.') + "\r\n";
    paper += "last\r\n";
    const Page page(DocumentText{document});
    const Script script = Script{keys::typed('t')} << "prn" << keys::enter;
    const PageRun run = browser().run(page.file(), script);
    expect_same_screens(run, viewer_test::run_viewer(document, script));
    ASSERT_EQ(run.prints.size(), 1u);
    EXPECT_EQ(run.prints.front(), view_lines(paper));
}

// Where each step starts among the keys it stands for.
struct Step {
    nlohmann::json action;
    Script keys;  // what the step presses
};

struct Steps {
    nlohmann::json actions = nlohmann::json::array();
    Script keys;
    std::vector<std::size_t> starts;  // the key each step begins at
};

Steps steps(std::initializer_list<Step> list) {
    Steps made;
    for (const Step& step : list) {
        made.starts.push_back(made.keys.keys().size());
        nlohmann::json action = step.action;
        action["waits"] = step.keys.keys().size();
        made.actions.push_back(action);
        made.keys << step.keys;
    }
    return made;
}

// The screen before each step, and the last, as the keys leave them on the host.
void expect_steps_as_keys(const PageRun& run, const Steps& made, const viewer_test::Outcome& expected) {
    ASSERT_EQ(run.waits.size(), made.starts.size());
    for (std::size_t i = 0; i < run.waits.size(); ++i) {
        EXPECT_TRUE(run.waits[i] == expected.screens[made.starts[i]])
            << "before step " << i + 1 << " " << made.actions[i].dump() << ": "
            << viewer_test::describe_difference(run.waits[i], expected.screens[made.starts[i]]);
    }
    EXPECT_TRUE(run.last == expected.last()) << "at the end: " << viewer_test::describe_difference(run.last, expected.last());
    expect_text_layer(run);
    EXPECT_FALSE(run.scrolled);
    EXPECT_FALSE(run.scrollable) << "the page holds more than its window";
}

RunOptions phone() {
    RunOptions options;
    options.viewport = std::pair{390, 844};
    options.scale = 3;
    options.touch = true;
    return options;
}

nlohmann::json tap(std::string_view label) { return {{"tap", label}}; }

TEST(Phone, TapsOnTheKeyBarMoveTheDocumentAsTheKeysDo) {
    const std::string document = fixture_document();
    const Steps made = steps({
        {tap("PgDn"), Script{keys::page_down}},
        {tap("PgDn"), Script{keys::page_down}},
        {tap("Up"), Script{keys::up}},
        {tap("Right"), Script{keys::right}},
        {tap("F2"), Script{keys::f(2)}},
        {tap("End"), Script{keys::end}},
        {tap("Home"), Script{keys::home}},
        {tap("Find"), Script{keys::typed('f')}},
        {{{"insert", "line 3"}}, Script() << "line 3"},
        {tap("Left"), Script{keys::left}},
        {tap("Del"), Script{keys::del}},
        {tap("Enter"), Script{keys::enter}},
        {tap("Continue"), Script{keys::typed('c')}},
        {tap("Go to line"), Script{keys::typed('n')}},
        {{{"insert", "40"}}, Script() << "40"},
        {tap("Enter"), Script{keys::enter}},
        {tap("Esc"), Script{keys::esc}},
    });
    RunOptions options = phone();
    options.steps = made.actions;
    options.axe = true;
    const Page page(DocumentText{document});
    const PageRun run = browser().run(page.file(), Script{}, options);
    expect_steps_as_keys(run, made, viewer_test::run_viewer(document, made.keys));
    EXPECT_TRUE(run.ended);
    EXPECT_TRUE(run.keys_shown) << "a touch screen shows the key bar from the start";
    // All 80 columns within the phone's width.
    EXPECT_GE(run.shown_box[0], 0);
    EXPECT_LE(run.shown_box[0] + run.shown_box[2], run.window.first);
    EXPECT_EQ(run.window, (std::pair<double, double>{390, 844}));
    EXPECT_EQ(run.violations, std::vector<std::string>{});
}

TEST(Phone, SwipesScrollLinesAndSidewaysAndAFlingPages) {
    const std::string document = fixture_document();
    const Steps made = steps({
        {{{"swipe", {0, -5}}}, Script{keys::down}.repeated(5)},
        {{{"swipe", {0, 2}}}, Script{keys::up}.repeated(2)},
        {{{"swipe", {-40, 0}}}, Script{keys::right}.repeated(2)},
        {{{"swipe", {20, 0}}}, Script{keys::left}},
        {{{"swipe", {0, -20}}, {"fling", true}}, Script{keys::down}.repeated(20) << keys::page_down},
    });
    RunOptions options = phone();
    options.steps = made.actions;
    const Page page(DocumentText{document});
    expect_steps_as_keys(browser().run(page.file(), Script{}, options), made, viewer_test::run_viewer(document, made.keys));
}

TEST(Mouse, TheWheelScrollsLinesAndTheKeyBarShowsWhenAsked) {
    const std::string document = fixture_document();
    const Steps made = steps({
        {{{"wheel", {0, 120}}}, Script{keys::down}.repeated(3)},
        {{{"wheel", {0, -100}}}, Script{keys::up}.repeated(2)},  // 20 left over, less 100
        {{{"wheel", {220, 0}}}, Script{keys::right}.repeated(2)},
        {tap("Keys"), Script{}},
        {tap("PgDn"), Script{keys::page_down}},
    });
    RunOptions options;
    options.steps = made.actions;
    const Page page(DocumentText{document});
    const PageRun run = browser().run(page.file(), Script{}, options);
    expect_steps_as_keys(run, made, viewer_test::run_viewer(document, made.keys));
    EXPECT_TRUE(run.keys_shown);
}

// The contents' names of the keys: a tap or a click on one presses it.
TEST(SamplePrograms, ATapOnAFunctionKeysNamePressesIt) {
    const std::filesystem::path orvello = sample_programs[0];
    const pc::ScreenSnapshot first = viewer_test::run_program(host::read_whole_file(orvello), Script{}).screens.front();
    int row = 0;
    std::size_t column = std::string::npos;
    for (; row < pc::screen_rows && column == std::string::npos; ++row) column = viewer_test::row_text(first, row).find("F3 ");
    ASSERT_NE(column, std::string::npos) << "ORVELLO's first screen names F3";
    const Page page(orvello);
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "tapped" : "clicked");
        const Steps made = steps({{{{"click", {row - 1, column + 1}}}, Script{keys::f(3)}}});
        RunOptions options = touch ? phone() : RunOptions{};
        options.steps = made.actions;
        expect_steps_as_keys(browser().run(page.file(), Script{}, options), made,
                             viewer_test::run_program(host::read_whole_file(orvello), made.keys));
    }
}

// The prompts take the characters from the space to 0x7F, as on DOS: "café"
// typed with its é, from a keyboard of a French layout or a phone's keyboard,
// sends the é as a DOS keyboard does, the field refuses it and holds "caf",
// and a line below the screen says why; a character code page 437 lacks
// never reaches the program, and its line says that.
TEST(Typing, WhatThePromptsRefuseShowsACue) {
    const std::string document = "~1FMenu\n" + std::string("tea\n").append(30, '.') + "\nun caf\x82 cr\x8Fme\n" +
                                 std::string(30, '\n');
    const Key e_acute{0x00, 0x82};
    const Page page(DocumentText{document});
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "the phone's keyboard" : "a keyboard");
        const Steps made = touch ? steps({{tap("Find"), Script{keys::typed('f')}},
                                          {{{"insert", "café"}}, Script() << "caf" << e_acute},
                                          {{{"insert", "€"}}, Script{}},
                                          {tap("Enter"), Script{keys::enter}}})
                                 : steps({{{{"key", "f"}}, Script{keys::typed('f')}},
                                          {{{"key", "c"}}, Script{keys::typed('c')}},
                                          {{{"key", "a"}}, Script{keys::typed('a')}},
                                          {{{"key", "f"}}, Script{keys::typed('f')}},
                                          {{{"key", "é"}}, Script{e_acute}},
                                          {{{"key", "€"}}, Script{}},
                                          {{{"key", "Enter"}}, Script{keys::enter}}});
        RunOptions options = touch ? phone() : RunOptions{};
        options.steps = made.actions;
        const PageRun run = browser().run(page.file(), Script{}, options);
        const viewer_test::Outcome expected = viewer_test::run_viewer(document, made.keys);
        expect_steps_as_keys(run, made, expected);
        const pc::ScreenSnapshot& before_enter = run.waits.back();
        EXPECT_EQ(viewer_test::row_text(before_enter, before_enter.cursor.row).substr(before_enter.cursor.column - 3, 4), "caf ")
            << "the field holds caf, its cursor after it";
        ASSERT_EQ(run.cues.size(), 2u);
        EXPECT_TRUE(run.cues[0].starts_with("“é” cannot be typed") && run.cues[0].find("0x7F") != std::string::npos)
            << run.cues[0];
        EXPECT_TRUE(run.cues[1].starts_with("“€” cannot be typed") && run.cues[1].find("code page 437") != std::string::npos)
            << run.cues[1];
    }
}

// The name's bytes as the screen shows them: DEL, which a DOS name may hold, as ⌂.
TEST(Typing, AFileNameDownloadsAsTheFieldHoldsIt) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    const Steps made = steps({{tap("Save or print"), Script{keys::typed('t')}},
                              {{{"insert", "café⌂.txt"}}, Script() << "caf" << Key{0x00, 0x82} << Key{0x00, 0x7F} << ".txt"},
                              {tap("Enter"), Script{keys::enter}}});
    RunOptions options = phone();
    options.steps = made.actions;
    const PageRun run = browser().run(page.file(), Script{}, options);
    expect_steps_as_keys(run, made, viewer_test::run_viewer(document, made.keys));
    ASSERT_EQ(run.downloads.size(), 1u);
    EXPECT_EQ(run.downloads.front().name, "CAF⌂.TXT");
    EXPECT_TRUE(run.downloads.front().bytes == viewer_test::stored_text(document));
    ASSERT_EQ(run.cues.size(), 1u);
    EXPECT_TRUE(run.cues[0].starts_with("“é”")) << run.cues[0];
}

TEST(Announcements, SayWhatAKeyDidNotTheWholeScreen) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    const Steps made = steps({
        {{{"key", "PageDown"}}, Script{keys::page_down}},
        {{{"key", "f"}}, Script{keys::typed('f')}},
        {{{"insert", "zqxj"}}, Script() << "zqxj"},
        {{{"key", "Enter"}}, Script{keys::enter}},
        {{{"key", "F3"}}, Script{keys::f(3)}},
        {{{"key", "n"}}, Script{keys::typed('n')}},
        {{{"insert", "40"}}, Script() << "40"},
        {{{"key", "Enter"}}, Script{keys::enter}},
        {tap("Keys"), Script{}},
        {tap("Where am I?"), Script{}},
        {tap("Save or print"), Script{keys::typed('t')}},
    });
    RunOptions options;
    options.steps = made.actions;
    options.axe = true;
    const PageRun run = browser().run(page.file(), Script{}, options);
    expect_steps_as_keys(run, made, viewer_test::run_viewer(document, made.keys));
    EXPECT_EQ(run.said, (std::vector<std::string>{
                            "Enter string:",
                            "Not found",
                            "Line 24: Section 3",
                            "Enter line number:",
                            "Line 40: Section 5",
                            "Line 40 of 81, column 1",
                            "If you want to write to a file enter the file name. If you want to print the file enter "
                            "LPT1 or LPT2 ENTER:",
                        }));
    EXPECT_EQ(run.violations, std::vector<std::string>{}) << "with the key bar shown and a prompt open";
}

TEST(Place, TheAddressOpensAtALineOrAnAnchorAndFollowsTheReader) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    const struct {
        std::string hash;
        Script opening;  // the keys the address stands for
        Script keys;     // pressed then
        std::string after;
    } cases[] = {
        {"#line=30", Script{keys::typed('n')} << "30" << keys::enter, Script{}, "#line=30"},
        {"#F3", Script{keys::f(3)}, Script{keys::page_down}, "#line=46"},
        {"", Script{}, Script{keys::f(2), keys::down}, "#line=17"},
        {"", Script{}, Script{keys::f(2)}, "#F2"},
        {"#line=99999", Script{}, Script{}, ""},  // past the end: refused, as go to line refuses it
        {"#line=82", Script{keys::typed('n')} << "82" << keys::enter, Script{}, ""},
        {"#nowhere", Script{}, Script{keys::end}, "#line=59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hash + " then " + std::to_string(c.keys.keys().size()) + " keys");
        RunOptions options;
        options.hash = c.hash;
        const PageRun run = browser().run(page.file(), c.keys, options);
        const viewer_test::Outcome expected = viewer_test::run_viewer(document, Script(c.opening) << c.keys);
        EXPECT_TRUE(run.last == expected.last()) << viewer_test::describe_difference(run.last, expected.last());
        EXPECT_EQ(run.hash, c.after.empty() ? c.hash : c.after);
        EXPECT_FALSE(run.history_grew);
    }
}

// The screen fills a phone's width in portrait and the height the key bar
// leaves in landscape, and keeps its size as the bar hides and shows, a
// cue shows and the phone's keyboard comes up, which never hides the
// prompt's row; a swipe below the screen scrolls as one on it does.
TEST(Phone, TheScreenFillsThePhoneAndKeepsItsSize) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    const Steps swiped = steps({{{{"swipe", {0, -3}}, {"below", true}}, Script{keys::down}.repeated(3)}});
    RunOptions portrait = phone();
    portrait.steps = swiped.actions;
    const PageRun upright = browser().run(page.file(), Script{}, portrait);
    expect_steps_as_keys(upright, swiped, viewer_test::run_viewer(document, swiped.keys));
    EXPECT_GE(upright.shown_size.first, 380) << "the screen's CSS width at 390x844";

    const Steps made = steps({
        {tap("Keys"), Script{}},
        {tap("Keys"), Script{}},
        {tap("Find"), Script{keys::typed('f')}},
        {{{"insert", "é"}}, Script{Key{0x00, 0x82}}},
        {{{"resize", {844, 160}}, {"waits", 0}}, Script{}},
    });
    for (const int height : {390, 340}) {
        SCOPED_TRACE("844x" + std::to_string(height));
        RunOptions options = phone();
        options.viewport = std::pair{844, height};
        const PageRun still = browser().run(page.file(), Script{}, options);
        EXPECT_NEAR(still.sizes.back()[3], still.stage_box[3], 1.0) << "the screen fills the height the line and the bar leave";
        options.steps = made.actions;
        const PageRun run = browser().run(page.file(), Script{}, options);
        const viewer_test::Outcome expected = viewer_test::run_viewer(document, made.keys);
        for (std::size_t i = 0; i < run.waits.size(); ++i) EXPECT_TRUE(run.waits[i] == expected.screens[made.starts[i]]);
        EXPECT_EQ(run.cues.size(), 1u) << testing::PrintToString(run.cues);
        const std::array<double, 4>& first = run.sizes.front();
        for (const std::array<double, 4>& size : run.sizes) {
            EXPECT_EQ(size[2], first[2]);
            EXPECT_EQ(size[3], first[3]);
        }
        // With the keyboard up, the prompt's row, the last, stays in the window.
        const std::array<double, 4>& last = run.sizes.back();
        EXPECT_LE(last[1] + last[3], run.window.second + 0.5);
        EXPECT_GE(last[1] + last[3] - last[3] / 25, -0.5);
    }
}

// A fixture of every tilde form and colour, and a line of words longer than a
// line of paper, which paper breaks at its spaces.
std::string words_document() {
    std::string long_words;
    for (int word = 0; word < 30; ++word) long_words += "wordy" + std::to_string(word) + " ";
    return fixture_document() + "~1E" + long_words + "\nthe last line, in yellow\n";
}

// Its lines as the text view holds them: the fixture's, then the words' in yellow and the last.
std::string words_document_as_text() {
    std::string shown;
    for (const uint8_t byte : viewer_test::stored_text(words_document())) shown += static_cast<char>(byte);
    return fixture_on_paper() + "\nwordy0" + view_lines(shown.substr(shown.find("wordy0") + 6));
}

// The text view holds the document's lines as the screen shows them, opens
// at the screen's top line and, scrolled, brings the screen back at the line
// it shows, as go to line would; the browser's find finds there what the
// screen does not show.
TEST(TextView, HoldsTheDocumentAndOpensAtTheScreensPlace) {
    const std::string document = words_document();
    const Page page(DocumentText{document});
    const Steps made = steps({
        {{{"key", "PageDown"}}, Script{keys::page_down}},
        {{{"tap", "Read as text"}, {"waits", 0}}, Script{}},
        {{{"find", "line 60"}, {"waits", 0}}, Script{}},
        {{{"viewLine", 40}, {"waits", 0}}, Script{}},
        {{{"tap", "Back to the screen"}, {"waits", 0}}, Script{}},
    });
    RunOptions options;
    options.steps = made.actions;
    const PageRun run = browser().run(page.file(), Script{}, options);
    const viewer_test::Outcome went = viewer_test::run_viewer(document, Script{keys::page_down, keys::typed('n')} << "40" << keys::enter);
    EXPECT_TRUE(run.last == went.last()) << viewer_test::describe_difference(run.last, went.last());
    EXPECT_EQ(run.found, std::vector<bool>{true});
    EXPECT_FALSE(run.viewing);
    EXPECT_EQ(run.view_text, words_document_as_text());
}

// A Markdown page's text view is the file's HTML through the allow-list:
// its headings, a link to a section going to its heading and an outside
// link opening, an image its alternative text, and nothing that runs.
TEST(TextView, OfMarkdownIsItsHtmlAndNothingThatRuns) {
    const std::string markdown =
        "# The guide\n\nSee [the end](#the-end) and [the site](https://example.org/a?b=1&c).\n\n"
        "![A picture](https://example.org/p.png) <img src=x onerror=\"alert(1)\"> <script>alert(2)</script>\n\n"
        "<style>body { display: none }</style><a href=\"javascript:alert(3)\">a trap</a> "
        "<a href=\"java\tscript:alert(4)\">another</a>\n\n| a | b |\n|---|---|\n| `code` | *em* |\n\n"
        "<div onclick=\"alert(5)\" style=\"color: red\">held</div>\n\n## The end\n\nDone.\n";
    const test_support::TemporaryFolder folder;
    folder.put("guide.md", std::span(reinterpret_cast<const uint8_t*>(markdown.data()), markdown.size()));
    const auto made = test_support::run_selfdoc({"web", (folder.path() / "guide.md").string(), "-o", (folder.path() / "guide.html").string()},
                                                folder.path());
    ASSERT_EQ(made.status, 0) << made.err;
    RunOptions options;
    options.axe = true;
    options.steps = nlohmann::json::array({{{"tap", "Read as text"}, {"waits", 0}}});
    const PageRun run = browser().run(folder.path() / "guide.html", Script{}, options);
    EXPECT_EQ(run.title, "The guide");
    EXPECT_EQ(run.heading, "The guide");
    const std::string& html = run.view_html;
    for (const std::string_view wanted :
         {"<h1 id=\"section-the-guide\"", "<h2 id=\"section-the-end\"", "<a href=\"#section-the-end\">the end</a>",
          "<a href=\"https://example.org/a?b=1&amp;c\" target=\"_blank\" rel=\"noopener noreferrer\">the site</a>",
          "A picture", "<code>code</code>", "<em>em</em>", "<table", "a trap", "another", ">held</div>"}) {
        EXPECT_NE(html.find(wanted), std::string::npos) << wanted << " in " << html;
    }
    for (const std::string_view unwanted : {"<script", "alert", "onerror", "onclick", "style", "javascript", "<img"})
        EXPECT_EQ(html.find(unwanted), std::string::npos) << unwanted << " in " << html;
    EXPECT_TRUE(run.offsite.empty());
    EXPECT_EQ(run.violations, std::vector<std::string>{}) << "with the text view open";
}

// The text view selfdoc web writes of a Markdown file, as the page holds it.
std::string view_of(const std::string& markdown) {
    const test_support::TemporaryFolder folder;
    folder.put("doc.md", std::span(reinterpret_cast<const uint8_t*>(markdown.data()), markdown.size()));
    const auto made = test_support::run_selfdoc({"web", (folder.path() / "doc.md").string(), "-o", (folder.path() / "doc.html").string()},
                                                folder.path());
    EXPECT_EQ(made.status, 0) << made.err;
    const std::string page = test_support::read_file(folder.path() / "doc.html");
    const std::size_t start = page.find('>', page.find("<article id=\"view\"")) + 1;
    return page.substr(start, page.find("</article>", start) - start);
}

// Each element the view names has an id of its own, written as an id is,
// however often its name stands in the file.
TEST(TextView, GivesEachNamedElementAnIdOfItsOwn) {
    const std::string view = view_of("One <a name=\"a b\"></a> and two <a name=\"a b\"></a>.\n");
    EXPECT_NE(view.find("<span id=\"section-a-b\"></span>"), std::string::npos) << view;
    EXPECT_NE(view.find("<span id=\"section-a-b-1\"></span>"), std::string::npos) << view;
}

// A link to a section leads in the view where it leads in the program: to
// a Markdown heading by GitHub's name for it, in any case, not to a heading
// of raw HTML; "#top" and "#readme" to the start; nowhere else, its text alone.
TEST(TextView, LeadsSectionLinksWhereTheProgramDoes) {
    const std::string view = view_of(
        "<h2>Raw</h2>\n\n## Raw\n\n## \u00DCn\u00EF C\u00F6d\u00E9\n\n"
        "[r](#raw) [r1](#raw-1) [U](#\u00DCN\u00CF-C\u00D6D\u00C9) [u](#%C3%BCn%C3%AF-c%C3%B6d%C3%A9) [t](#top) "
        "[m](#README)\n");
    const struct {
        std::string_view link;
        std::string_view shown;
    } cases[] = {
        {"r", "<a href=\"#section-raw\">r</a>"},
        {"r1", " r1 "},
        {"U", "<a href=\"#section-\u00FCn\u00EF-c\u00F6d\u00E9\">U</a>"},
        {"u", "<a href=\"#section-\u00FCn\u00EF-c\u00F6d\u00E9\">u</a>"},
        {"t", "<a href=\"#view-start\">t</a>"},
        {"m", "<a href=\"#view-start\">m</a>"},
    };
    for (const auto& [link, shown] : cases) EXPECT_NE(view.find(shown), std::string::npos) << link << " in " << view;
    EXPECT_TRUE(view.starts_with("<span id=\"view-start\"></span>")) << view;
    EXPECT_NE(view.find("<h2 data-line"), std::string::npos) << "the raw heading has no id: " << view;
    EXPECT_NE(view.find("<h2 id=\"section-raw\" data-line"), std::string::npos) << view;
}

// On a phone, Tab goes from the page's body to the screen, the text view's
// switch, the Keys button and the key bar, and back with Shift+Tab; after
// Esc it leaves "Start it again" as well.
TEST(Keyboard, TabReachesEveryControlAndTrapsNone) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    RunOptions options = phone();
    options.steps = nlohmann::json::array({
        {{"tab", 1}, {"waits", 0}},
        {{"tab", 1}, {"waits", 0}},
        {{"tab", 1}, {"waits", 0}},
        {{"tab", 1}, {"waits", 0}},
        {{"tab", 2}, {"shift", true}, {"waits", 0}},
        {{"key", "Escape"}},
        {{"tab", 1}, {"waits", 0}},
    });
    const PageRun run = browser().run(page.file(), Script{}, options);
    EXPECT_EQ(run.focus, (std::vector<std::string>{"box", "view-toggle", "keys-toggle", "Esc", "view-toggle", "view-toggle"}));
    EXPECT_TRUE(run.ended);
}

// A screen reader hears the top line once the reader pauses after a move,
// once for a held arrow, without the box drawing; the prompt's field is in
// the page only while a prompt is open.
TEST(Announcements, TellTheTopLineOnceTheReaderPauses) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    const Steps made = steps({
        {{{"key", "PageDown"}}, Script{keys::page_down}},
        {{{"pause", 1000}, {"waits", 0}}, Script{}},
        {{{"key", "ArrowDown"}}, Script{keys::down}},
        {{{"key", "ArrowDown"}}, Script{keys::down}},
        {{{"key", "ArrowDown"}}, Script{keys::down}},
        {{{"pause", 1000}, {"waits", 0}}, Script{}},
        {{{"key", "f"}}, Script{keys::typed('f')}},
        {{{"key", "Escape"}}, Script{keys::esc}},
    });
    RunOptions options;
    options.clock = true;
    options.steps = made.actions;
    const PageRun run = browser().run(page.file(), Script{}, options);
    const viewer_test::Outcome expected = viewer_test::run_viewer(document, made.keys);
    const auto top = [&](std::size_t keys) {
        std::string text = viewer_test::row_text(expected.screens[keys], 1);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    EXPECT_EQ(run.said, (std::vector<std::string>{"Line 23: " + top(1), "Line 26: " + top(4), "Enter string:"}));
    EXPECT_EQ(run.typing_shown, (std::vector<bool>{false, false, false, false, false, false, false, true}));

    // A line of box drawing alone is a rule; box drawing beside words is not said.
    const std::string ruled = "~1F" + std::string(30, '\xCD') + "\n" + std::string(30, '\n') + "\xC4\xC4 Ruled \xC4\xC4\n" +
                              std::string(30, '\n');
    const Page ruled_page(DocumentText{ruled});
    RunOptions paused;
    paused.clock = true;
    paused.steps = nlohmann::json::array({{{"key", "PageDown"}}, {{"pause", 1000}, {"waits", 0}}, {{"key", "Home"}},
                                          {{"pause", 1000}, {"waits", 0}}});
    const PageRun rules = browser().run(ruled_page.file(), Script{}, paused);
    EXPECT_EQ(rules.said, (std::vector<std::string>{"Line 23: (blank)", "Line 1: rule"}));
}

// selfdoc web --split: each page links to the pages of the volumes beside
// it below the screen, and the next page's name in the closing line, once
// the screen shows it, is a link over its cells that opens that page.
TEST(Volumes, ThePagesOfASplitDocumentLinkToOneAnother) {
    std::string text;
    for (int line = 1; line <= 3000; ++line) text += "line " + std::to_string(line) + " of the text\n";
    const test_support::TemporaryFolder folder;
    folder.put("long.txt", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    const auto made = test_support::run_selfdoc(
        {"web", "--split", (folder.path() / "long.txt").string(), "-o", (folder.path() / "manual.html").string()}, folder.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const std::filesystem::path first = folder.path() / "MANUAL1.html";
    const std::filesystem::path second = folder.path() / "MANUAL2.html";
    using Links = std::vector<std::pair<std::string, std::string>>;
    const std::pair<std::string, std::string> next_below{"Next part: MANUAL2.html", "MANUAL2.html"};

    EXPECT_EQ(browser().run(first, Script{}).links, Links{next_below}) << "the closing line is not on the screen yet";
    RunOptions checked;
    checked.axe = true;
    const PageRun at_the_end = browser().run(first, Script{keys::end}, checked);
    EXPECT_EQ(at_the_end.links, (Links{{"MANUAL2.html", "MANUAL2.html"}, next_below}));
    EXPECT_EQ(at_the_end.violations, std::vector<std::string>{});
    int row = 0;
    std::size_t column = std::string::npos;
    for (; row < pc::screen_rows && column == std::string::npos; ++row) {
        column = viewer_test::row_text(at_the_end.last, row).find("Continued in MANUAL2.html.");
    }
    ASSERT_NE(column, std::string::npos) << "the last screen of the first volume names the next page";

    RunOptions options;
    options.steps = nlohmann::json::array({{{"key", "End"}}, {{"follow", {row - 1, column + 15}}}});
    const PageRun followed = browser().run(first, Script{}, options);
    EXPECT_TRUE(followed.url.ends_with("/MANUAL2.html")) << followed.url;
    EXPECT_EQ(followed.links, (Links{{"Previous part: MANUAL1.html", "MANUAL1.html"}}));
    const pc::ScreenSnapshot opened = browser().run(second, Script{}).last;
    EXPECT_TRUE(followed.last == opened) << viewer_test::describe_difference(followed.last, opened);
}

// Where a picture of the screen at any size differs from the PNG shot's
// pixel under the middle of each of its pixels: each device pixel is its
// cell's foreground or background, and the VGA's pixels differ by one
// device pixel at most in width or height. Nothing when it shows it so.
std::string resampled_faults(const test_support::RgbPicture& shown, const test_support::RgbPicture& shot,
                             std::array<double, 4> part = {0, 0, 0, 0}) {
    const double full_width = part[2] > 0 ? part[2] : shown.width;
    const double full_height = part[3] > 0 ? part[3] : shown.height;
    int faults = 0;
    std::string first;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const int from_x = static_cast<int>(std::floor((part[0] + x + 0.5) * shot.width / full_width));
            const int from_y = static_cast<int>(std::floor((part[1] + y + 0.5) * shot.height / full_height));
            if (from_x >= shot.width || from_y >= shot.height || shown.at(x, y) == shot.at(from_x, from_y)) continue;
            if (faults++ == 0) {
                const auto colour = [](render::Rgb rgb) {
                    return std::to_string(rgb.red) + "/" + std::to_string(rgb.green) + "/" + std::to_string(rgb.blue);
                };
                first = " first at " + std::to_string(x) + "," + std::to_string(y) + ": " + colour(shown.at(x, y)) +
                        ", not " + colour(shot.at(from_x, from_y));
            }
        }
    }
    return faults == 0 ? "" : std::to_string(faults) + " pixels differ of " + std::to_string(shown.width) + "x" +
                                  std::to_string(shown.height) + first;
}

// The screen at each device pixel ratio: below 2, the PNG shot at the whole
// step that fits the window, pixel for pixel, nothing blurred or lost; from
// 2 on, on phones and desktops, the PNG shot filling the room, each device
// pixel the shot's pixel under its middle; pinched, the same at the zoomed
// device's pixels.
TEST(DeviceScales, TheScreenIsThePngShotScaled) {
    const std::filesystem::path kestane = sample_programs[1];
    const pc::ScreenSnapshot first = viewer_test::run_program(host::read_whole_file(kestane), Script{}).screens.front();
    const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    const Page page(kestane);
    for (const auto& [ratio, step] : {std::pair{1.25, 1}, {1.5, 1}, {1.75, 1}}) {
        SCOPED_TRACE("device pixel ratio " + std::to_string(ratio));
        EXPECT_EQ(test_support::picture_faults(page_screen(page, shown_frame, {.scale = ratio, .viewport = {}, .touch = false, .zoom = 0}), first, font,
                                               {.cursor = true, .bit7 = render::AttributeBit7::blink, .scale = step}),
                  "");
    }
    const test_support::RgbPicture shot =
        test_support::in_colours(render::rasterise(first, font, {.cursor = true, .bit7 = render::AttributeBit7::blink, .scale = 1}));
    const struct {
        std::pair<int, int> window;
        double ratio;
        bool touch;
        double zoom;
    } rooms[] = {{{800, 600}, 2, false, 0},    {{800, 600}, 3, false, 0},   {{390, 844}, 3, true, 0},
                 {{412, 915}, 2.625, true, 0}, {{360, 800}, 3, true, 0},    {{844, 390}, 3, true, 0},
                 {{844, 340}, 3, true, 0},     {{390, 844}, 3, true, 2.5}};
    for (const auto& room : rooms) {
        SCOPED_TRACE(std::to_string(room.window.first) + "x" + std::to_string(room.window.second) + " at " +
                     std::to_string(room.ratio) + (room.zoom > 0 ? " zoomed " + std::to_string(room.zoom) : ""));
        const ShotOptions options{.scale = room.ratio, .viewport = room.window, .touch = room.touch, .zoom = room.zoom};
        if (room.zoom == 0) {
            const test_support::RgbPicture shown = page_screen(page, shown_frame, options);
            EXPECT_EQ(resampled_faults(shown, shot), "");
            continue;
        }
        const test_support::TemporaryFolder pictures;
        const std::array<double, 4> part = browser().screenshot(page.file(), pictures.path() / "canvas.png", shown_frame, options);
        const test_support::RgbPicture canvas = test_support::decode_png(host::read_whole_file(pictures.path() / "canvas.png")).picture;
        // The canvas holds the part in view at the zoomed device's own pixels.
        EXPECT_NEAR(canvas.width, room.window.first * room.ratio, 2);
        EXPECT_EQ(resampled_faults(canvas, shot, part), "");
    }
}

// selfdoc shot -o x.html in a browser at scale 1: the PNG shot's pixels,
// glyphs included, since the page carries the console font.
TEST(HtmlShot, ShowsEveryPixelThePngShotHas) {
    const std::filesystem::path kestane = sample_programs[1];
    const Script script = Script{keys::f(4), keys::typed('f')} << "a<b>";
    const pc::ScreenSnapshot screen = viewer_test::run_program(host::read_whole_file(kestane), script).last();
    const test_support::TemporaryFolder folder;
    const auto made = test_support::run_selfdoc(
        {"shot", kestane.string(), "--keys", "F4 \"f\" \"a<b>\"", "-o", (folder.path() / "shot.html").string()}, folder.path());
    ASSERT_EQ(made.status, 0) << made.err;
    browser().element_shot(folder.path() / "shot.html", ".screen", folder.path() / "shot.png");
    const test_support::DecodedPng shot = test_support::decode_png(host::read_whole_file(folder.path() / "shot.png"));
    const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    EXPECT_EQ(test_support::picture_faults(shot.picture, screen, font, {.cursor = true, .bit7 = render::AttributeBit7::blink, .scale = 1}),
              "");
}

// What matters most of the page on every screen, in each browser the tests
// drive: Chromium, and Firefox ESR, which WebDriver BiDi drives with less (no
// touch, no paused clock: firefox_pages.mjs).

// At a desktop's and a phone's contexts the screen takes whole steps below a
// device pixel ratio of 2 and fills the room from 2 on, in CSS and device
// pixels; each device pixel is the PNG shot's under its middle, at the
// cursor's phase the browser shows it in; nothing overflows the window.
void the_screen_fills_the_room(Engine engine) {
    const std::filesystem::path kestane = sample_programs[1];
    const pc::ScreenSnapshot first = viewer_test::run_program(host::read_whole_file(kestane), Script{}).screens.front();
    const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    const auto shot = [&](bool cursor) {
        return test_support::in_colours(render::rasterise(first, font, {.cursor = cursor, .bit7 = render::AttributeBit7::blink, .scale = 1}));
    };
    const Page page(kestane);
    const struct {
        std::pair<int, int> window;
        double ratio;
        bool touch;
    } rooms[] = {{{800, 600}, 1, false}, {{800, 600}, 2, false}, {{390, 844}, 3, true}, {{844, 390}, 3, true}};
    for (const auto& room : rooms) {
        SCOPED_TRACE(std::to_string(room.window.first) + "x" + std::to_string(room.window.second) + " at " +
                     std::to_string(room.ratio));
        RunOptions options;
        options.viewport = room.window;
        options.scale = room.ratio;
        options.touch = room.touch;
        const PageRun run = browser(engine).run(page.file(), Script{}, options);
        const auto [width, height] = run.shown_size;
        if (room.ratio < 2) {
            EXPECT_EQ(run.shown_size, (std::pair<double, double>{720, 400})) << "the whole step that fits";
        } else {
            EXPECT_TRUE(std::abs(width - run.stage_box[2]) < 1 || std::abs(height - run.stage_box[3]) < 1)
                << width << "x" << height << " in a room of " << run.stage_box[2] << "x" << run.stage_box[3];
        }
        if (room.window == std::pair{390, 844}) {
            EXPECT_GE(width, 380);
        }
        EXPECT_NEAR(width / height, 720.0 / 400, 0.01);
        EXPECT_FALSE(run.scrollable) << "the page holds more than its window";

        const test_support::RgbPicture shown =
            page_screen(page, shown_frame, {.scale = room.ratio, .viewport = room.window, .touch = room.touch, .zoom = 0}, engine);
        EXPECT_EQ(shown.width, std::lround(width * room.ratio)) << "device pixels across";
        EXPECT_EQ(shown.height, std::lround(height * room.ratio)) << "device pixels down";
        const std::string faults = resampled_faults(shown, shot(true));
        if (!faults.empty()) {
            EXPECT_EQ(resampled_faults(shown, shot(false)), "") << "with the cursor shown: " << faults;
        }
    }
}

void the_text_view_holds_every_line(Engine engine) {
    const Page page(DocumentText{words_document()});
    RunOptions options;
    options.steps = nlohmann::json::array({{{"tap", "Read as text"}, {"waits", 0}}});
    const PageRun run = browser(engine).run(page.file(), Script{}, options);
    EXPECT_TRUE(run.viewing);
    EXPECT_EQ(run.view_text, words_document_as_text());
}

// Paper, on a fresh page, is the text view, every word whole.
void print_holds_the_last_line(Engine engine) {
    const Page page(DocumentText{words_document()});
    RunOptions options;
    options.print = true;
    const PageRun run = browser(engine).run(page.file(), Script{}, options);
    ASSERT_TRUE(run.printed);
    EXPECT_NE(run.printed->text.find("the last line, in yellow"), std::string::npos) << run.printed->text;
    EXPECT_EQ(run.printed->text.find("Read as text"), std::string::npos) << "paper shows the text view alone";
    if (run.printed->broken) {
        EXPECT_EQ(*run.printed->broken, std::vector<std::string>{}) << "words broken across lines on paper";
    }
}

// With a keyboard alone: Tab to the Keys button, Enter shows the bar, and Tab goes on into it.
void tab_reaches_the_key_bar(Engine engine) {
    const Page page(DocumentText{fixture_document()});
    RunOptions options;
    options.steps = nlohmann::json::array({{{"tab", 3}, {"waits", 0}}, {{"key", "Enter"}, {"waits", 0}}, {{"tab", 1}, {"waits", 0}}});
    const PageRun run = browser(engine).run(page.file(), Script{}, options);
    EXPECT_EQ(run.focus, (std::vector<std::string>{"keys-toggle", "Esc"}));
    EXPECT_TRUE(run.keys_shown);
}

// The page's title and heading: the document's first line of words, or the program's own title.
void the_title_is_the_documents(Engine engine) {
    const PageRun run = browser(engine).run(Page(DocumentText{fixture_document()}).file(), Script{});
    EXPECT_EQ(run.title, "The fixture: red, ~ a tilde, ~x a tilde too");
    EXPECT_EQ(run.heading, run.title);
    EXPECT_EQ(browser(engine).run(Page(sample_programs[0]).file(), Script{}).title, "ORVELLO");
}

// Once the reader pauses after PgDn, the live region says the new top line.
void the_live_region_tells_the_top_line(Engine engine) {
    const std::string document = fixture_document();
    RunOptions options;
    options.steps = nlohmann::json::array({{{"key", "PageDown"}}, {{"pause", 1000}, {"waits", 0}}});
    const PageRun run = browser(engine).run(Page(DocumentText{document}).file(), Script{}, options);
    std::string top = viewer_test::row_text(viewer_test::run_viewer(document, Script{keys::page_down}).last(), 1);
    top.erase(top.find_last_not_of(' ') + 1);
    EXPECT_EQ(run.spoken, "Line 23: " + top);
}

struct InEveryBrowser {
    Engine engine;
    std::string name;
    void (*check)(Engine);
};

// Each browser's cases together, Chromium's first, so that each starts once.
std::vector<InEveryBrowser> in_every_browser() {
    const std::pair<std::string, void (*)(Engine)> checks[] = {
        {"the_screen_fills_the_room", the_screen_fills_the_room},
        {"the_text_view_holds_every_line", the_text_view_holds_every_line},
        {"print_holds_the_last_line", print_holds_the_last_line},
        {"tab_reaches_the_key_bar", tab_reaches_the_key_bar},
        {"the_title_is_the_documents", the_title_is_the_documents},
        {"the_live_region_tells_the_top_line", the_live_region_tells_the_top_line},
    };
    std::vector<InEveryBrowser> cases;
    for (const auto& [engine, name] : {std::pair{Engine::chromium, "chromium"}, {Engine::firefox, "firefox"}}) {
        for (const auto& [check_name, check] : checks) cases.push_back({engine, std::string(name) + "_" + check_name, check});
    }
    return cases;
}

void PrintTo(const InEveryBrowser& in_browser, std::ostream* out) { *out << in_browser.name; }

class EveryBrowser : public testing::TestWithParam<InEveryBrowser> {};

TEST_P(EveryBrowser, ShowsThePageAsOnEveryScreen) { GetParam().check(GetParam().engine); }

INSTANTIATE_TEST_SUITE_P(Page, EveryBrowser, testing::ValuesIn(in_every_browser()),
                         [](const testing::TestParamInfo<InEveryBrowser>& info) { return info.param.name; });

}  // namespace
}  // namespace browser_test
