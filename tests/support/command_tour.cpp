// SPDX-License-Identifier: MIT
#include "tests/support/command_tour.h"

namespace viewer_test {

std::vector<TourStep> command_tour() {
    return {
        {"Down from the top", Script{keys::down}},
        {"Up to the top", Script{keys::up}},
        {"PgDn", Script{keys::page_down}},
        {"Down", Script{keys::down}},
        {"Up", Script{keys::up}},
        {"PgUp", Script{keys::page_up}},
        {"PgUp at the top", Script{keys::page_up}},
        {"End", Script{keys::end}},
        {"Home", Script{keys::home}},
        {"Right", Script{keys::right}},
        {"Left", Script{keys::left}},
        {"F1", Script{keys::f(1)}, true},
        {"F10", Script{keys::f(10)}, true},
        {"Find \"key\"", Script{keys::typed('f')} << "key" << keys::enter, true},
        {"Continue", Script{keys::typed('c')}, true},
        {"Find with no hit", Script{keys::typed('f')} << "qqqzzz" << keys::enter, true},
        {"Go to line 150", Script{keys::typed('n')} << "150" << keys::enter},
        // Ins and a digit before the kept "150" open a gap: the editor's deepest call.
        {"Go to line, 2 inserted", Script{keys::typed('n'), keys::ins, keys::typed('2'), keys::ins, keys::enter}},
        {"Print or save, Esc", Script{keys::typed('t'), keys::esc}},
        {"Print or save to NUL", Script{keys::typed('t')} << "NUL" << keys::enter},
        {"Home", Script{keys::home}},
        {"Quit", Script{keys::esc}},
    };
}

Script whole_tour() {
    Script script;
    for (const TourStep& step : command_tour()) script << step.keys;
    return script;
}

}  // namespace viewer_test
