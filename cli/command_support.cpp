#include "cli/command_support.h"

#include "cli/document_options.h"
#include "cli/file_io.h"
#include "cli/markdown_options.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace cli {
namespace {

constexpr OptionSpec help_option{"help", 'h'};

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
        replace_file(*output, bytes);
    } catch (const std::system_error& error) {
        return report(*output, "cannot write: " + error.code().message());
    }
    return exit_done;
}

bool colour_on_stderr() {
    const char* no_colour = std::getenv("NO_COLOR");
    const char* terminal = std::getenv("TERM");
    if ((no_colour && *no_colour) || (terminal && std::string_view(terminal) == "dumb")) return false;
    return isatty(STDERR_FILENO) == 1;
}

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool names_program(const std::filesystem::path& file) { return lower_case(file.extension().string()) == ".exe"; }

std::optional<std::vector<uint8_t>> read_reported(const std::filesystem::path& file) {
    try {
        return read_whole_file(file, largest_input_file);
    } catch (const std::system_error& error) {
        report(file, "cannot read: " + error.code().message());
    } catch (const FileTooLarge&) {
        report(file, "larger than " + std::to_string(largest_input_file) +
                         " bytes: no document or program that fits in the 64 KB segment is that large");
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> read_program(const std::filesystem::path& file) {
    if (names_markdown(file)) {
        const auto checked = check_markdown_file(file, {}, {});
        if (!checked || checked->check.has_errors()) return std::nullopt;
        return image::make_exe(viewer_area::bytes(), checked->check.text);
    }
    auto bytes = read_reported(file);
    if (!bytes || names_program(file)) return bytes;
    const authoring::DocumentCheck check = authoring::check_document(*bytes, {}, viewer_area::bytes().size());
    if (check.has_errors()) {
        report_diagnostics(file, check, false);
        return std::nullopt;
    }
    return image::make_exe(viewer_area::bytes(), check.text);
}

}  // namespace cli
