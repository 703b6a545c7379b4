// SPDX-License-Identifier: MIT
#include "authoring/warning_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using authoring::Diagnostic;
using authoring::Severity;

struct Policy {
    std::vector<std::string> options;  // the text after -W
    const char* kind;
    std::optional<Severity> becomes;  // nothing: not said
};

void PrintTo(const Policy& c, std::ostream* out) {
    *out << testing::PrintToString(c.options) << " " << c.kind;
}

class Policies : public testing::TestWithParam<Policy> {};

TEST_P(Policies, DecideWhatAWarningBecomes) {
    const Policy& c = GetParam();
    authoring::WarningOptions options;
    for (const std::string& option : c.options) ASSERT_EQ(options.take(option), std::nullopt) << option;
    const auto applied = options.apply({Severity::warning, 1, 1, c.kind, "m", {}});
    ASSERT_EQ(applied.has_value(), c.becomes.has_value());
    if (applied) {
        EXPECT_EQ(applied->severity, *c.becomes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WarningOptions, Policies,
    testing::Values(Policy{{}, "blink", Severity::warning},
                    Policy{{"error"}, "blink", Severity::error},
                    Policy{{"no-blink"}, "blink", std::nullopt},
                    Policy{{"no-blink"}, "lost-tilde", Severity::warning},
                    Policy{{"no-blink", "error"}, "blink", std::nullopt},
                    Policy{{"no-blink", "blink"}, "blink", Severity::warning},
                    Policy{{"error=blink"}, "blink", Severity::error},
                    Policy{{"error=blink"}, "size", Severity::warning},
                    Policy{{"error", "no-error=blink"}, "blink", Severity::warning},
                    Policy{{"error", "no-error=blink"}, "size", Severity::error},
                    Policy{{}, "cut-code", std::nullopt},  // said only when asked for
                    Policy{{"cut-code"}, "cut-code", Severity::warning},
                    Policy{{"error", "cut-code"}, "cut-code", Severity::error},
                    Policy{{"cut-code", "no-cut-code"}, "cut-code", std::nullopt},
                    Policy{{"no-cut-code", "cut-code"}, "cut-code", Severity::warning}));

TEST(WarningOptions, ErrorsAndNotesPassUnchanged) {
    authoring::WarningOptions options;
    ASSERT_EQ(options.take("error"), std::nullopt);
    EXPECT_EQ(options.apply({Severity::note, 1, 1, "", "n", {}})->severity, Severity::note);
    EXPECT_EQ(options.apply({Severity::error, 1, 1, "", "e", {}})->severity, Severity::error);
}

TEST(WarningOptions, UnknownNamesAreRefused) {
    authoring::WarningOptions options;
    EXPECT_EQ(options.take("no-such"), "unknown warning 'such' in -Wno-such");
    EXPECT_EQ(options.take("error=blinking"), "unknown warning 'blinking' in -Werror=blinking");
    EXPECT_EQ(options.take("all"), "unknown warning option -Wall");
}

}  // namespace
