// SPDX-License-Identifier: MIT
#include "cli/command_support.h"

#include "authoring/diagnostic_printer.h"
#include "host/file_io.h"
#include "services/ascii.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {
namespace {

constexpr OptionSpec help_option{"help", 'h'};

// What read gives, or nothing when it fails or finds more than the limit,
// which is reported against the input's name.
template <typename Read>
std::optional<std::vector<uint8_t>> reported_read(const std::filesystem::path& name, const InputLimit& limit,
                                                  Read read) {
    try {
        return read();
    } catch (const std::system_error& error) {
        report(name, "cannot read: " + error.code().message());
    } catch (const host::FileTooLarge&) {
        report(name, "larger than " + std::to_string(limit.bytes) + " bytes: " + std::string(limit.reason));
    }
    return std::nullopt;
}

// "A" for one file, "A to C" for more, as they stand in order.
std::string file_range(std::span<const std::filesystem::path> files) {
    if (files.size() == 1) return files.front().string();
    return files.front().string() + " to " + files.back().string();
}

}  // namespace

int run_subcommand(const Subcommand& command, std::span<const std::string_view> arguments) {
    std::vector<OptionSpec> options(command.options.begin(), command.options.end());
    options.push_back(help_option);
    try {
        const ParsedOptions parsed = parse_options(options, arguments);
        if (parsed.has(help_option.long_name)) {
            std::cout << command.usage << command.help;
            return exit_done;
        }
        return command.run(parsed);
    } catch (const UsageError& error) {
        std::cerr << "selfdoc " << command.name << ": " << error.what() << '\n'
                  << command.usage << "Try 'selfdoc " << command.name << " --help'.\n";
        return exit_usage;
    }
}

void warn(const std::filesystem::path& file, std::string_view message) {
    std::cerr << file.string() << ": warning: " << message << '\n';
}

int report(const std::filesystem::path& file, std::string_view message) {
    std::cerr << file.string() << ": error: " << message << '\n';
    return exit_refused;
}

std::optional<std::string> unfit_output(const std::filesystem::path& input, const std::filesystem::path& output) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(output, error);
    if (!std::filesystem::exists(status)) return std::nullopt;
    if (!std::filesystem::is_regular_file(status)) return "cannot write: not a regular file";
    if (std::filesystem::equivalent(input, output, error)) return "cannot write: it is the input file";
    return std::nullopt;
}

std::optional<std::filesystem::path> output_file(std::string_view name) {
    if (name == standard_output_name) return std::nullopt;
    return std::filesystem::path(name);
}

int write_output(const std::filesystem::path& input, const std::optional<std::filesystem::path>& output,
                 std::span<const uint8_t> bytes) {
    if (!output) {
        std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        return std::cout ? exit_done : report("<stdout>", "cannot write");
    }
    if (const auto problem = unfit_output(input, *output)) return report(*output, *problem);
    try {
        host::replace_file(*output, bytes);
    } catch (const std::system_error& error) {
        return report(*output, "cannot write: " + error.code().message());
    }
    return exit_done;
}

int report_partly_in_place(std::span<const std::filesystem::path> files, const host::PartlyInPlace& failure) {
    const std::span<const std::filesystem::path> placed = files.first(failure.in_place);
    const std::span<const std::filesystem::path> left = files.subspan(failure.in_place);
    std::string standing;
    if (!placed.empty()) standing = file_range(placed) + (placed.size() == 1 ? " is" : " are") + " new, ";
    standing += file_range(left) + (left.size() == 1 ? " is as it was" : " are as they were");
    return report(left.front(), "cannot put it in place: " + failure.code().message() + "; " + standing);
}

bool colour_on_stderr() {
    const char* no_colour = std::getenv("NO_COLOR");
    const char* terminal = std::getenv("TERM");
    if ((no_colour && *no_colour) || (terminal && std::string_view(terminal) == "dumb")) return false;
    return isatty(STDERR_FILENO) == 1;
}

int stderr_width() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return authoring::unknown_terminal_width;
}

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), ascii::lower);
    return lower;
}

bool names_program(const std::filesystem::path& file) { return lower_case(file.extension().string()) == ".exe"; }

std::optional<std::vector<uint8_t>> read_reported(const std::filesystem::path& file, const InputLimit& limit) {
    return reported_read(file, limit, [&] { return host::read_whole_file(file, limit.bytes); });
}

std::optional<std::vector<uint8_t>> read_standard_input_reported(const InputLimit& limit) {
    return reported_read(standard_input_name, limit, [&] { return host::read_standard_input(limit.bytes); });
}

}  // namespace cli
