// SPDX-License-Identifier: MIT
// The browser's viewer module and the page's template and script, as the
// build embeds them in the host tools.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace web::assets {

std::span<const uint8_t> viewer_module();
std::string_view page_template();  // page.html, with its @...@ places to fill
std::string_view page_script();    // the page's script files, joined

}  // namespace web::assets
