// SPDX-License-Identifier: MIT
// An author's file checked as build and check see it, on any bytes, in each
// encoding, with stand-ins and without: the text keeps one line for each of
// the file's lines, every text byte has a place in its line that never goes
// back, every finding lies in the file, a file found free of errors builds,
// and printing the findings with their quoted lines and carets works. The
// first byte chooses how the file is read and checked.
#include "authoring/diagnostic_printer.h"
#include "authoring/document_check.h"
#include "document/document_block.h"
#include "image/image_builder.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <sstream>

namespace {

using fuzz::require;

using line_break::lf;
constexpr std::array encodings = {authoring::Encoding::cp437, authoring::Encoding::utf8, authoring::Encoding::automatic};
constexpr uint8_t transliterate_bit = 0x04;
constexpr uint8_t colour_bit = 0x08;
constexpr uint8_t room_note_bit = 0x10;
constexpr uint8_t warnings_are_errors_bit = 0x20;
// A viewer area of the largest size the DOS build may reach.
constexpr std::size_t viewer_size = 3584;

void check_places(const authoring::SourceText& source) {
    require(source.line_count() == 1 + std::ranges::count(source.text, lf), "the text has the file's lines");
    std::size_t line_start = 0;
    for (int line = 1; line <= source.line_count(); ++line) {
        const auto line_end = std::find(source.text.begin() + static_cast<std::ptrdiff_t>(line_start), source.text.end(), lf);
        const auto bytes = static_cast<int>(line_end - source.text.begin() - static_cast<std::ptrdiff_t>(line_start));
        int column = 1;
        for (int byte_column = 1; byte_column <= bytes + 1; ++byte_column) {
            const int next = source.column(line, byte_column);
            require(next >= column, "a text byte's column never lies before the one before it");
            column = next;
        }
        line_start += static_cast<std::size_t>(bytes) + 1;
    }
}

void check_finding(const authoring::SourceText& source, const authoring::Diagnostic& diagnostic) {
    require(diagnostic.line >= 0 && diagnostic.line <= source.line_count(), "a finding lies on a line of the file");
    if (diagnostic.line > 0)
        require(diagnostic.column >= 0 && static_cast<std::size_t>(diagnostic.column) <= source.line(diagnostic.line).size() + 1,
                "a finding lies in its line or at its end");
    for (const authoring::Diagnostic& note : diagnostic.notes) check_finding(source, note);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    authoring::CheckOptions options;
    options.reading = {encodings[choice % encodings.size()], (choice & transliterate_bit) != 0};
    options.room_note = (choice & room_note_bit) != 0;
    if (choice & warnings_are_errors_bit) require(!options.warnings.take("error"), "-Werror is an option");
    const authoring::DocumentCheck check =
        authoring::check_document(std::span<const uint8_t>(data + 1, size - 1), options, viewer_size);
    require(options.reading.encoding == authoring::Encoding::automatic || check.source.encoding == options.reading.encoding,
            "a file is read in the encoding asked for");
    check_places(check.source);
    for (const authoring::Diagnostic& diagnostic : check.diagnostics) check_finding(check.source, diagnostic);
    if (!check.has_errors()) {
        require(image::prepare_text(check.text) == check.text, "a file without errors gives a text the builder stores");
        image::make_exe(std::vector<uint8_t>(viewer_size), check.text);  // throws, and so fails, if it does not fit
    }

    std::ostringstream out;
    authoring::DiagnosticPrinter printer(out, "document.txt", &check.source, (choice & colour_bit) != 0);
    for (const authoring::Diagnostic& diagnostic : check.diagnostics) printer.print(diagnostic);
    printer.finish();
    return 0;
}
