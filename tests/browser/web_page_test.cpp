// selfdoc web's page in a headless Chromium, keys pressed as a reader presses
// them: at every key wait its cells and cursor equal the viewer core's on the
// host and the real .EXE's on the emulated PC; T gives a download of the
// stored text or opens the print dialog; Esc leaves the last screen and a
// line to start again; the viewer's keys stay the page's.
#include "host/file_io.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "web/web_page.h"
#include "render/console_font.h"
#include "render/vga_palette.h"
#include "tests/browser/browser_page.h"
#include "tests/support/command_tour.h"
#include "tests/support/png_pixels.h"
#include "tests/support/recorded_cases.h"
#include "tests/support/selfdoc_process.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

namespace browser_test {
namespace {

using viewer_test::Script;
namespace keys = viewer_test::keys;

// One browser for all the tests this process runs.
BrowserPages& browser() {
    static BrowserPages pages;
    return pages;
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

// The screen as the page drew it, against the screen pictures' drawing of the cells.
std::string picture_faults(const Page& page, int frame, const pc::ScreenSnapshot& screen, bool cursor) {
    const test_support::TemporaryFolder pictures;
    browser().screenshot(page.file(), pictures.path() / "screen.png", frame);
    const test_support::DecodedPng shot = test_support::decode_png(host::read_whole_file(pictures.path() / "screen.png"));
    const render::ConsoleFont font = render::read_console_font(render::default_font_file());
    return test_support::picture_faults(shot.picture, screen, font, {.cursor = cursor, .bit7 = render::AttributeBit7::blink, .scale = 1});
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
    const struct {
        std::pair<int, int> window;
        std::pair<double, double> shown;
    } sizes[] = {{{800, 600}, {720, 400}}, {{1600, 1000}, {1440, 800}}, {{2300, 1000}, {1440, 800}}, {{500, 300}, {720, 400}}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.window.first) + "x" + std::to_string(size.window.second));
        const PageRun run = browser().run(page.file(), script, {.viewport = size.window, .restart = false, .served = true, .browser_keys = {}});
        expect_same_screens(run, expected);
        EXPECT_EQ(run.shown_size, size.shown);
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

TEST_P(PrintOrSave, HandsTheBrowserExactlyTheStoredText) {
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
    // The dialog shows the text's glyphs, line ends kept; the fixture's are ASCII's own.
    for (const std::string& printed : run.prints) EXPECT_EQ(printed, std::string(stored.begin(), stored.end()));
}

INSTANTIATE_TEST_SUITE_P(Browser, PrintOrSave, testing::ValuesIn(savings()),
                         [](const testing::TestParamInfo<Saving>& info) { return info.param.name; });

TEST(Quit, LeavesTheLastScreenAndALineToStartAgain) {
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    const Script script{keys::page_down, keys::esc};
    const PageRun run = browser().run(page.file(), script, {.viewport = {}, .restart = true, .served = false, .browser_keys = {}});
    const viewer_test::Outcome expected = viewer_test::run_viewer(document, script);
    expect_same_screens(run, expected);
    EXPECT_TRUE(run.ended_line);
    ASSERT_TRUE(run.restarted);
    EXPECT_TRUE(*run.restarted == expected.screens.front()) << viewer_test::describe_difference(*run.restarted, expected.screens.front());
    EXPECT_FALSE(run.ended_line_after_restart);
}

TEST(Keys, StayThePagesAndNeverScrollItButF11AndF12AreTheBrowsers) {
    // A window smaller than the screen at its smallest, so that there is somewhere to scroll to.
    const std::string document = fixture_document();
    const Page page(DocumentText{document});
    Script script{keys::page_down, keys::page_up, keys::down, keys::up, keys::right, keys::left, keys::end, keys::home,
                  keys::space};
    for (int number = 1; number <= 10; ++number) script << keys::f(number);
    script << keys::typed('f') << "ab" << keys::tab << keys::backspace << keys::esc << keys::esc;
    const PageRun run = browser().run(
        page.file(), script,
        {.viewport = std::pair{320, 200}, .restart = false, .served = false, .browser_keys = {"F11", "F12", "Control+f"}});
    EXPECT_EQ(run.unprevented, (std::vector<std::string>{"F11", "F12", "Control", "f"})) << "the keys left to the browser";
    EXPECT_FALSE(run.scrolled);
    expect_same_screens(run, viewer_test::run_viewer(document, script));
}

}  // namespace
}  // namespace browser_test
