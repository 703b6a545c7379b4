// SPDX-License-Identifier: MIT
// ORVELLO.EXE and KESTANE.EXE on a real DOS environment: each scenario's keys
// go to DOSBox and to the emulated PC, and both must end with the same text
// screen, cell for cell, the same cursor and the same files; a saved file
// must hold the stored text byte for byte.
#include "host/file_io.h"
#include "dosbox/dosbox_session.h"
#include "tests/dosbox/screen_copy_run.h"
#include "tests/dosbox/screen_difference.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace dosbox_test {
namespace {

using viewer_test::Script;
namespace keys = viewer_test::keys;

struct SampleProgram {
    const char* name;
    const char* document;
};

void PrintTo(const SampleProgram& program, std::ostream* out) { *out << program.name; }

const SampleProgram sample_programs[] = {{"ORVELLO", "orvello.txt"}, {"KESTANE", "kestane.txt"}};

struct Scenario {
    std::string name;
    Script keys;                        // Esc follows them, to end the program
    std::string saved_file{};           // the file the keys save the text into
    viewer_test::Files files_before{};  // on the drive before the run
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

viewer_test::Files longer_file(const std::string& name) { return {{name, std::vector<uint8_t>(20000, 'x')}}; }

std::vector<Scenario> scenarios() {
    std::vector<Scenario> table{
        {"start_and_quit", Script{}},
        {"lines_down_and_up", Script{keys::down}.repeated(6) << keys::up << keys::up},
        {"page_down_past_the_end", Script{keys::page_down}.repeated(16)},
        {"end_then_page_up", Script{keys::end} << Script{keys::page_up}.repeated(3) << keys::up},
        {"home_after_paging", Script{keys::page_down}.repeated(3) << keys::right << keys::home},
        {"find_and_continue", Script{keys::typed('f')} << "Key" << keys::enter << keys::typed('c') << keys::typed('c')},
        {"find_without_a_match", Script{keys::page_down, keys::typed('f')} << "zqxj" << keys::enter},
        {"find_cancelled", Script{keys::page_down, keys::typed('f')} << "the" << keys::esc},
        {"go_to_line", Script{keys::typed('n')} << "150" << keys::enter},
        {"go_to_line_out_of_range", Script{keys::page_down, keys::typed('n')} << "9999" << keys::enter},
        // Overwrite "99", back to the start, insert a 1: line 199.
        {"line_number_edited", Script{keys::typed('n')} << "99" << keys::left << keys::left << keys::ins << "1" << keys::enter},
        {"scroll_right_and_back", Script{keys::right}.repeated(3) << keys::left},
        {"scroll_right_to_the_limit", Script{keys::right}.repeated(55)},
        {"save", Script{keys::typed('t')} << "saved.txt" << keys::enter, "SAVED.TXT"},
        // The create empties the longer file; Enter alone reuses the name.
        {"save_twice_over_a_longer_file",
         Script{keys::typed('t')} << "saved.txt" << keys::enter << keys::page_down << keys::typed('t') << keys::enter,
         "SAVED.TXT", longer_file("SAVED.TXT")},
        {"save_under_a_long_name", Script{keys::typed('t')} << "manuscript.text" << keys::enter, "MANUSCRI.TEX"},
        {"save_cancelled", Script{keys::typed('t')} << "saved.txt" << keys::esc},
    };
    for (int number = 1; number <= 10; ++number) {
        table.push_back({"anchor_F" + std::to_string(number), Script{keys::f(number)}});
    }
    return table;
}

std::string first_difference(const std::vector<uint8_t>& saved, const std::vector<uint8_t>& stored) {
    const auto at = std::mismatch(saved.begin(), saved.end(), stored.begin(), stored.end()).first;
    return "saved " + std::to_string(saved.size()) + " bytes, the stored text has " + std::to_string(stored.size()) +
           "; they part at byte " + std::to_string(at - saved.begin());
}

class OnDosbox : public testing::TestWithParam<std::tuple<SampleProgram, Scenario>> {};

TEST_P(OnDosbox, EndsLikeTheEmulatedPc) {
    if (const auto missing = dosbox::missing_tools(dosbox::Display::own_virtual_server); !missing.empty()) {
        std::string names;
        for (const auto& name : missing) names += " " + name;
        GTEST_SKIP() << "runs on DOSBox need dosbox, Xvfb and xdotool; not installed:" << names;
    }
    const auto& [program, scenario] = GetParam();
    const std::vector<uint8_t> exe = host::read_whole_file(std::string(SAMPLE_PROGRAMS "/") + program.name + ".EXE");
    const Script script = Script(scenario.keys) << keys::esc;

    const viewer_test::Outcome emulated = viewer_test::run_program(exe, script, {.files = scenario.files_before});
    ASSERT_TRUE(emulated.quit) << "on the emulated PC the program did not end with the last Esc";
    const DosboxOutcome dosbox = run_on_dosbox({program.name, exe}, script, scenario.files_before, SCREEN_COPY_PROGRAM);

    EXPECT_TRUE(dosbox.screen == emulated.last())
        << "after the same keys the screens differ:\n" << screen_difference(dosbox.screen, "DOSBox", emulated.last(), "emulated PC");
    EXPECT_TRUE(dosbox.files == emulated.files) << "DOSBox and the emulated PC left different files";
    if (!scenario.saved_file.empty()) {
        const auto saved = dosbox.files.find(scenario.saved_file);
        ASSERT_NE(saved, dosbox.files.end()) << "DOSBox has no " << scenario.saved_file;
        const std::vector<uint8_t> document = host::read_whole_file(std::string(DOCUMENTS "/") + program.document);
        const std::vector<uint8_t> stored = viewer_test::stored_text(std::string_view(
            reinterpret_cast<const char*>(document.data()), document.size()));
        EXPECT_TRUE(saved->second == stored) << first_difference(saved->second, stored);
    }
}

std::string scenario_name(const testing::TestParamInfo<OnDosbox::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(SamplePrograms, OnDosbox,
                         testing::Combine(testing::ValuesIn(sample_programs), testing::ValuesIn(scenarios())),
                         scenario_name);

}  // namespace
}  // namespace dosbox_test
