// SPDX-License-Identifier: MIT
// What every selfdoc subcommand shares: its description for help and usage
// messages, the way its arguments reach it, how it reports a fault against a
// file, and reading an input no larger than any that it can take.
#pragma once

#include "cli/command_options.h"
#include "host/staged_files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit statuses: done, the input was refused or could not be handled, wrong usage.
constexpr int exit_done = 0;
constexpr int exit_refused = 1;
constexpr int exit_usage = 2;

struct Subcommand {
    std::string_view name;
    std::string_view summary;  // one line for "selfdoc --help"
    std::string_view usage;    // "Usage: selfdoc build IN.TXT [-o OUT.EXE]\n"
    std::string_view help;     // what --help shows below the usage
    std::span<const OptionSpec> options;  // -h and --help are added to these
    int (*run)(const ParsedOptions& arguments);  // may throw UsageError
};

// Parses the arguments after the subcommand's name and runs it; --help shows
// its help, wrong usage a message, the usage line and exit status 2.
int run_subcommand(const Subcommand& command, std::span<const std::string_view> arguments);

// No larger file can hold a document or a program that fits: a text of the
// whole 64 KB segment takes at most four bytes a character in UTF-8.
constexpr std::size_t largest_input_file = 4 * 0x10000;

// "FILE: warning: message" on stderr.
void warn(const std::filesystem::path& file, std::string_view message);

// "FILE: error: message" on stderr; gives exit_refused.
int report(const std::filesystem::path& file, std::string_view message);

// "-" for standard output, as an output's name.
inline constexpr std::string_view standard_output_name = "-";

// The file an output's name gives; nothing for standard output.
std::optional<std::filesystem::path> output_file(std::string_view name);

// Writes what a command made from input: in place of output as replace_file
// does, or to standard output when there is no output. A fault is reported;
// gives the exit status.
int write_output(const std::filesystem::path& input, const std::optional<std::filesystem::path>& output,
                 std::span<const uint8_t> bytes);

// A set of files put in place together that stopped part way: the file that
// could not take its place is reported, with what now stands. Gives
// exit_refused.
int report_partly_in_place(std::span<const std::filesystem::path> files, const host::PartlyInPlace& failure);

// Whether messages on stderr may be coloured, as compilers decide it: it is a
// terminal, NO_COLOR is unset or empty, and TERM is not "dumb".
bool colour_on_stderr();

// The columns of the terminal stderr goes to, for the diagnostics' quoted
// lines; the printer's own figure when stderr is no terminal.
int stderr_width();

// The reason an output path cannot take what a command writes from input, if any.
std::optional<std::string> unfit_output(const std::filesystem::path& input, const std::filesystem::path& output);

// ASCII letters in lower case, for names matched without regard to case.
std::string lower_case(std::string_view text);

// The most an input may hold, and why none larger is taken.
struct InputLimit {
    std::size_t bytes;
    std::string_view reason;
};
inline constexpr InputLimit document_limit{
    largest_input_file, "no document or program that fits in the 64 KB segment is that large"};
// A document split in volumes may be larger, but not without end.
inline constexpr InputLimit split_input_limit{64 * largest_input_file,
                                              "no document split in volumes is read that large"};

// The bytes of a file, or nothing when it cannot be read or holds more than
// the limit, which is reported; a larger file is refused before it is read whole.
std::optional<std::vector<uint8_t>> read_reported(const std::filesystem::path& file,
                                                  const InputLimit& limit = document_limit);

// Standard input read as read_reported reads a file, reported as standard_input_name.
inline constexpr std::string_view standard_input_name = "<stdin>";
std::optional<std::vector<uint8_t>> read_standard_input_reported(const InputLimit& limit);

// Whether a file is a program by its name (.EXE in any case); anything else is a document.
bool names_program(const std::filesystem::path& file);

}  // namespace cli
