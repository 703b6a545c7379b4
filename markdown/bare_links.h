// SPDX-License-Identifier: MIT
// Links written bare in a Markdown text, as GitHub reads them: www.x.y,
// http:// and https:// addresses and e-mail addresses, with the punctuation
// that ends a sentence left out. Read in one pass, in time linear in the text
// (the library's own extension takes quadratic time on some texts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace markdown {

struct BareLink {
    std::size_t start, length;  // of the link's text in the text
    std::string address;        // what it leads to: http:// before www., mailto: before an e-mail address
};

std::vector<BareLink> bare_links(std::string_view text);

}  // namespace markdown
