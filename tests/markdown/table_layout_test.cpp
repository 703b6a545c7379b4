// SPDX-License-Identifier: MIT
// Tables keep their words: columns never narrower than their widest word,
// cells wrapped at spaces, link addresses noted under the table, and a table
// whose words cannot stand side by side laid out as records. Each fixture is
// what the reader sees.
#include "tests/markdown/converted_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using markdown_test::check_findings;
using markdown_test::converted;
using markdown_test::seen;

struct TableFixture {
    const char* name;
    std::string_view markdown;
    std::size_t width;
    std::string_view expected;
};

void PrintTo(const TableFixture& fixture, std::ostream* out) { *out << fixture.name; }

class TableRule : public testing::TestWithParam<TableFixture> {};

TEST_P(TableRule, KeepsTheWordsOfItsCells) {
    const TableFixture& fixture = GetParam();
    const markdown::Conversion conversion = converted(fixture.markdown, fixture.width, "");
    EXPECT_FALSE(conversion.has_errors());
    EXPECT_EQ(seen(conversion.whole.text), fixture.expected);
    EXPECT_EQ(check_findings(conversion.whole.text), "");
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, TableRule,
    testing::Values(
        TableFixture{"ColumnsNeverNarrowerThanTheirWidestWord",
                     "| Word | Meaning |\n|---|---|\n| distinguishable | that can be told apart from others |\n", 34,
                     "  ┌─────────────────┬────────────┐\n"
                     "  │ Word            │ Meaning    │\n"
                     "  ╞═════════════════╪════════════╡\n"
                     "  │ distinguishable │ that can   │\n"
                     "  │                 │ be told    │\n"
                     "  │                 │ apart from │\n"
                     "  │                 │ others     │\n"
                     "  └─────────────────┴────────────┘\n"},
        TableFixture{"LinkAddressesNotedUnderTheTable",
                     "| Name | Site |\n|---|---|\n| a | [home](http://example.com/a) |\n"
                     "| b | [home](http://example.com/a), [docs](http://d.example) |\n",
                     30,
                     "  ┌──────┬──────────────────┐\n"
                     "  │ Name │ Site             │\n"
                     "  ╞══════╪══════════════════╡\n"
                     "  │ a    │ home[1]          │\n"
                     "  │ b    │ home[1], docs[2] │\n"
                     "  └──────┴──────────────────┘\n"
                     "  [1] http://example.com/a\n"
                     "  [2] http://d.example\n"},
        TableFixture{"RecordsWhenTheWordsCannotStandSideBySide",
                     "| Option | Effect | Default |\n|---|---|---|\n| --interactive | asks before overwriting | "
                     "unconditionally |\n| -q | | none |\n",
                     30,
                     "  Option:  --interactive\n"
                     "  Effect:  asks before\n"
                     "           overwriting\n"
                     "  Default: unconditionally\n"
                     "\n"
                     "  Option:  -q\n"
                     "  Default: none\n"},
        TableFixture{"RecordsWithLongHeadersHaveTheirValuesUnder",
                     "| What the option is called | What it does to the files |\n|---|---|\n"
                     "| --interactive-overwriting | asks first |\n",
                     30,
                     "  What the option is called:\n"
                     "    --interactive-overwriting\n"
                     "  What it does to the files:\n"
                     "    asks first\n"},
        TableFixture{"AWordLongerThanARecordKeptWhole",
                     "| A | B |\n|---|---|\n| https://example.com/a/very/long/path and more | x |\n", 30,
                     "  A: https://example.com/a/very/long/path\n"
                     "     and more\n"
                     "  B: x\n"},
        TableFixture{"ALongAddressNotedWholeUnderTheTable",
                     "| Name | Site |\n|---|---|\n| a | [home](http://example.com/a/very/long/path/to/it) |\n", 30,
                     "  ┌──────┬─────────┐\n"
                     "  │ Name │ Site    │\n"
                     "  ╞══════╪═════════╡\n"
                     "  │ a    │ home[1] │\n"
                     "  └──────┴─────────┘\n"
                     "  [1] http://example.com/a/very/long/path/to/it\n"},
        TableFixture{"OnlyHeadersTooWideOneALine",
                     "| configuration | distinguishable | interoperability |\n|---|---|---|\n", 30,
                     "  configuration\n"
                     "  distinguishable\n"
                     "  interoperability\n"}));

}  // namespace
