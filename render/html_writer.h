// A text screen as a small HTML page: the cells as coloured text in a
// monospace grid, with the VGA palette.
#pragma once

#include "platform/pc/pc_machine.h"
#include "render/vga_palette.h"

#include <string>
#include <string_view>

namespace render {

struct HtmlOptions {
    std::string_view title;
    bool cursor = true;  // the cursor's cell underlined
    AttributeBit7 bit7 = AttributeBit7::blink;
};

std::string screen_html(const pc::ScreenSnapshot& screen, const HtmlOptions& options);

}  // namespace render
