// SPDX-License-Identifier: MIT
#include "web/shown_text.h"

#include "authoring/markup_reading.h"

#include <algorithm>

namespace web {

std::vector<TextCut> markup_cuts(std::span<const uint8_t> text) {
    std::vector<TextCut> cuts;
    const auto cut = [&cuts](std::size_t place, std::size_t length, std::optional<uint8_t> attribute) {
        if (!cuts.empty() && cuts.back().place + cuts.back().length == place) {
            cuts.back().length += length;
            if (attribute) cuts.back().attribute = attribute;
        } else {
            cuts.push_back({place, length, attribute});
        }
    };
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = static_cast<std::size_t>(std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\r') - text.begin());
        for (const authoring::MarkupForm& form : authoring::read_forms(text.subspan(start, end - start))) {
            const std::size_t place = start + form.place;
            switch (form.kind) {
            case authoring::FormKind::shown:
                // "~~" shows its first tilde alone.
                if (form.length > 1) cut(place + 1, form.length - 1, std::nullopt);
                break;
            case authoring::FormKind::colour_code: cut(place, form.length, form.value); break;
            case authoring::FormKind::anchor:
            case authoring::FormKind::dropped_tilde: cut(place, form.length, std::nullopt); break;
            }
        }
        start = end + 2;  // past the CR LF
    }
    return cuts;
}

}  // namespace web
