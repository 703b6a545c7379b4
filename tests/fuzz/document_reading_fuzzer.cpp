// Reading an author's file on any bytes, in each encoding, with stand-ins and
// without: the text keeps one line for each of the file's lines, every text
// byte has a place in its line that never goes back, every finding lies in
// the file, and printing the findings with their quoted lines and carets
// works. The first byte chooses how the file is read.
#include "authoring/diagnostic_printer.h"
#include "authoring/document_encoding.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <sstream>

namespace {

using fuzz::require;

constexpr uint8_t lf = 0x0A;
constexpr std::array encodings = {authoring::Encoding::cp437, authoring::Encoding::utf8, authoring::Encoding::automatic};
constexpr uint8_t transliterate_bit = 0x04;
constexpr uint8_t colour_bit = 0x08;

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
    for (const authoring::Diagnostic& diagnostic : source.diagnostics) {
        require(diagnostic.line >= 0 && diagnostic.line <= source.line_count(), "a finding lies on a line of the file");
        if (diagnostic.line > 0)
            require(diagnostic.column >= 0 &&
                        static_cast<std::size_t>(diagnostic.column) <= source.line(diagnostic.line).size() + 1,
                    "a finding lies in its line or at its end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const authoring::ReadingOptions options{encodings[choice % encodings.size()], (choice & transliterate_bit) != 0};
    const authoring::SourceText source = authoring::read_document(std::span<const uint8_t>(data + 1, size - 1), options);
    require(options.encoding == authoring::Encoding::automatic || source.encoding == options.encoding,
            "a file is read in the encoding asked for");
    check_places(source);

    std::ostringstream out;
    authoring::DiagnosticPrinter printer(out, "document.txt", &source, (choice & colour_bit) != 0);
    for (const authoring::Diagnostic& diagnostic : source.diagnostics) printer.print(diagnostic);
    printer.finish();
    return 0;
}
