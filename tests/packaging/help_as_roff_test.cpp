// SPDX-License-Identifier: MIT
// A --help text as the manual page shows it: the shapes the subcommands'
// help texts take, each as roff.
#include "packaging/manual_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HelpAsRoff, ParagraphsOptionsTheirContinuationsAndListsOfWords) {
    constexpr std::string_view help =
        "\n"
        "Makes a thing\n"
        "from -that.\n"
        "\n"
        "  -o, --output OUT.EXE  the program\n"
        "                        to write\n"
        "      --encoding E      how it is read, one of:\n"
        "                          cp437   bytes\n"
        "                          utf-8   characters\n"
        "      --very-long-option-name  says this; by\n"
        "                      default that\n"
        "  -h, --help            show this help\n"
        "Keys:\n"
        "  Esc Enter Tab\n"
        "  Home End\n"
        "  F1 to F10   the anchors\n"
        ".dot and \\ backslash\n";
    EXPECT_EQ(packaging::help_as_roff(help),
              ".PP\n"
              "Makes a thing\n"
              "from \\-that.\n"
              ".TP\n"
              "\\fB\\-o\\fR, \\fB\\-\\-output\\fR \\fIOUT.EXE\\fR\n"
              "the program\n"
              "to write\n"
              ".TP\n"
              "\\fB\\-\\-encoding\\fR \\fIE\\fR\n"
              "how it is read, one of:\n"
              ".br\n"
              "cp437   bytes\n"
              ".br\n"
              "utf\\-8   characters\n"
              ".TP\n"
              "\\fB\\-\\-very\\-long\\-option\\-name\\fR\n"
              "says this; by\n"
              "default that\n"
              ".TP\n"
              "\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
              "show this help\n"
              ".PP\n"
              "Keys:\n"
              ".RS\n.nf\n"
              "Esc Enter Tab\n"
              "Home End\n"
              ".fi\n.RE\n"
              ".TP\n"
              "\\fBF1 to F10\\fR\n"
              "the anchors\n"
              ".PP\n"
              "\\&.dot and \\e backslash\n");
}

}  // namespace
