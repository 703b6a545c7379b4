#include "tests/support/command_tour.h"

namespace viewer_test {

std::vector<TourStep> command_tour() {
    return {
        {"PgDn", Script{keys::page_down}},
        {"Down", Script{keys::down}},
        {"Up", Script{keys::up}},
        {"PgUp", Script{keys::page_up}},
        {"PgUp at the top", Script{keys::page_up}},
        {"End", Script{keys::end}},
        {"Home", Script{keys::home}},
        {"Right", Script{keys::right}},
        {"Left", Script{keys::left}},
        {"F1", Script{keys::f(1)}},
        {"F10", Script{keys::f(10)}},
        {"Find \"key\"", Script{keys::typed('f')} << "key" << keys::enter},
        {"Continue", Script{keys::typed('c')}},
        {"Find with no hit", Script{keys::typed('f')} << "qqqzzz" << keys::enter},
        {"Go to line 150", Script{keys::typed('n')} << "150" << keys::enter},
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
