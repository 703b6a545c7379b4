// SPDX-License-Identifier: MIT
#include "cli/document_reading.h"

#include "authoring/diagnostic_printer.h"
#include "authoring/document_lint.h"
#include "cli/command_support.h"
#include "document/document_block.h"
#include "image/image_builder.h"
#include "image/stored_document.h"
#include "image/viewer_area.h"

#include <iostream>

namespace cli {
namespace {

using authoring::Diagnostic;

// A finding in a volume placed in the file: at its line of the whole text,
// the codes put before its first line left out of the column; one in the
// volume's closing lines, or of the whole volume, names the volume.
Diagnostic placed(Diagnostic diagnostic, const authoring::TextVolume& volume, const authoring::SourceText& source,
                  const std::string& name) {
    if (diagnostic.line > volume.lines_of_text) diagnostic.line = 0;
    if (diagnostic.line > 0) {
        const int byte_column = diagnostic.column - (diagnostic.line == 1 ? static_cast<int>(volume.lead) : 0);
        diagnostic.line += volume.first_line - 1;
        // The volume's column counts bytes of its code page 437 text, as the whole text's does.
        diagnostic.column = source.column(diagnostic.line, std::max(byte_column, 1));
    } else {
        diagnostic.column = 0;
        diagnostic.message = name + ": " + diagnostic.message;
    }
    for (Diagnostic& note : diagnostic.notes) note = placed(std::move(note), volume, source, name);
    return diagnostic;
}

// A document file read and checked whole; too large for one program, split
// into volumes at its lines, each checked.
std::optional<CheckedFile> check_text_volumes(const std::filesystem::path& file, const DocumentOptions& options,
                                              const authoring::VolumeSplit& split) {
    const auto bytes = read_reported(file, split_input_limit);
    if (!bytes) return std::nullopt;
    authoring::DocumentCheck whole = authoring::check_document(*bytes, options.check, viewer_area::bytes().size());
    if (whole.text.empty() || !image::size_fault(viewer_area::bytes().size(), whole.text)) {
        const DiagnosticCount count = report_diagnostics(file, whole, options.colour);
        return CheckedFile{std::move(whole), count, {}, {}, {}, {}};
    }
    CheckedFile checked;
    authoring::DocumentCheck& all = checked.check;
    all.source = std::move(whole.source);
    for (const Diagnostic& diagnostic : all.source.diagnostics) {  // what reading the file found
        if (auto shown = options.check.warnings.apply(diagnostic)) all.diagnostics.push_back(std::move(*shown));
    }
    authoring::CheckOptions volume_check = options.check;
    volume_check.reading = {authoring::Encoding::cp437, false};
    const std::vector<authoring::TextVolume> volumes = authoring::text_volumes(whole.text, split);
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        authoring::DocumentCheck check =
            authoring::check_document(volumes[index].text, volume_check, viewer_area::bytes().size());
        const std::string name = split.name(index + 1, volumes.size());
        for (Diagnostic& diagnostic : check.diagnostics)
            all.diagnostics.push_back(placed(std::move(diagnostic), volumes[index], all.source, name));
        checked.volumes.push_back(std::move(check.text));
    }
    checked.count = report_diagnostics(file, all, options.colour);
    return checked;
}

}  // namespace

const std::string_view built_on_the_fly_help =
    "A document or a Markdown file is read, checked and laid out as build does with\n"
    "the same options, and its diagnostics are printed as build prints them\n"
    "('selfdoc build --help' names the warnings); errors stop the command.\n";

std::size_t volume_room() {
    const std::size_t room = image::document_room(viewer_area::bytes().size(), {}).room;
    const std::size_t warned_below = (room * authoring::room_warning_percent + 99) / 100;
    return room - warned_below - block_layout::text_offset;
}

ReadingOptions reading_options(const ParsedOptions& parsed, const std::filesystem::path& file) {
    ReadingOptions options{document_options(parsed), {}, {}};
    if (names_markdown(file)) options.layout = markdown_options(parsed);
    return options;
}

std::optional<CheckedFile> check_input(const std::filesystem::path& file, const ReadingOptions& options) {
    if (names_markdown(file)) {
        markdown::ConversionOptions layout = options.layout;
        layout.split = options.split;
        return check_markdown_file(file, options.document, std::move(layout));
    }
    if (options.split) return check_text_volumes(file, options.document, *options.split);
    return check_file(file, options.document);
}

std::optional<std::vector<uint8_t>> read_program(const std::filesystem::path& file, const ReadingOptions& options) {
    if (names_program(file)) {
        std::optional<std::vector<uint8_t>> program = read_reported(file);
        if (!program) return std::nullopt;
        try {
            static_cast<void>(image::stored_document_text(*program));
        } catch (const image::ImageError& error) {
            report(file, std::string("not a selfdoc program: ") + error.what());
            return std::nullopt;
        }
        return program;
    }
    const auto checked = check_input(file, options);
    if (!checked || checked->check.has_errors()) return std::nullopt;
    return image::make_exe(viewer_area::bytes(), checked->check.text);
}

}  // namespace cli
