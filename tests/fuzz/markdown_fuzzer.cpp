// SPDX-License-Identifier: MIT
// Markdown in, on any file, at any width and in every theme: a conversion
// without errors gives a text that check finds nothing in, read as the code
// page 437 document it is. The first byte chooses the theme, whether a
// title is given and stand-ins are used; the second the width.
#include "authoring/document_check.h"
#include "image/image_builder.h"
#include "markdown/markdown_conversion.h"
#include "markdown/screen_layout.h"
#include "markdown/theme.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <cstdio>
#include <span>

namespace {

using fuzz::require;

constexpr uint8_t transliterate_bit = 0x40;
constexpr uint8_t title_bit = 0x80;
constexpr uint8_t theme_bits = 0x3F;
// A viewer area of the largest size the DOS build may reach.
constexpr std::size_t viewer_size = 3584;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::span<const markdown::Theme> themes = markdown::themes();
    markdown::ConversionOptions options;
    options.theme = &themes[(data[0] & theme_bits) % themes.size()];
    options.transliterate = (data[0] & transliterate_bit) != 0;
    if (data[0] & title_bit) options.title = "A title \xE2\x80\x94 long enough to wrap, perhaps, at the narrowest widths";
    options.width = markdown::narrowest_width + data[1] % (markdown::widest_width - markdown::narrowest_width + 1);
    const markdown::Conversion conversion = markdown::convert_markdown(std::span<const uint8_t>(data + 2, size - 2), options);
    // Errors are the author's, and a text too large is for build to say.
    if (conversion.has_errors() || image::size_fault(viewer_size, conversion.whole.text)) return 0;

    authoring::CheckOptions check;
    check.reading.encoding = authoring::Encoding::cp437;
    const authoring::DocumentCheck checked = authoring::check_document(conversion.whole.text, check, viewer_size);
    for (const authoring::Diagnostic& diagnostic : checked.diagnostics)
        std::fprintf(stderr, "%d:%d: %s\n", diagnostic.line, diagnostic.column, diagnostic.message.c_str());
    require(checked.diagnostics.empty(), "check finds nothing in a converted text");
    return 0;
}
