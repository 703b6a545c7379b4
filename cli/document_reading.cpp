#include "cli/document_reading.h"

#include "cli/command_support.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"

namespace cli {

const std::string_view built_on_the_fly_help =
    "A document or a Markdown file is read, checked and laid out as build does with\n"
    "the same options, and its diagnostics are printed as build prints them\n"
    "('selfdoc build --help' names the warnings); errors stop the command.\n";

ReadingOptions reading_options(const ParsedOptions& parsed, const std::filesystem::path& file) {
    ReadingOptions options{document_options(parsed), {}};
    if (names_markdown(file)) options.layout = markdown_options(parsed);
    return options;
}

std::optional<CheckedFile> check_input(const std::filesystem::path& file, const ReadingOptions& options) {
    if (names_markdown(file)) return check_markdown_file(file, options.document, options.layout);
    return check_file(file, options.document);
}

std::optional<std::vector<uint8_t>> read_program(const std::filesystem::path& file, const ReadingOptions& options) {
    if (names_program(file)) return read_reported(file);
    const auto checked = check_input(file, options);
    if (!checked || checked->check.has_errors()) return std::nullopt;
    return image::make_exe(viewer_area::bytes(), checked->check.text);
}

}  // namespace cli
