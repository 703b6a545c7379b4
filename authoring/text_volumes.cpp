// SPDX-License-Identifier: MIT
#include "authoring/text_volumes.h"

#include "authoring/markup_reading.h"

#include <algorithm>
#include <string_view>

namespace authoring {
namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::size_t table_entry = 2;  // a line's place in the line table
constexpr std::size_t least_digits = 1;

// What a volume starting with the colour attribute in force opens with, in
// a document whose window has the colour window.
std::string opening_codes(uint8_t window, bool leading_code, uint8_t attribute) {
    std::string codes;
    if (leading_code || attribute != window) codes += colour_code(window);
    if (attribute != window) codes += colour_code(attribute);
    return codes;
}

// A blank line, then the next volume's name, its tildes doubled.
std::string closing_lines(const std::string& next) {
    std::string text = std::string(line_end) + "Continued in ";
    for (const char character : next) text += character == '~' ? std::string("~~") : std::string(1, character);
    return text + "." + std::string(line_end);
}

std::size_t taken(std::string_view bytes) {
    std::size_t lines = 0;
    for (const char character : bytes) lines += character == '\n' ? 1 : 0;
    return bytes.size() + table_entry * lines;
}

class TextSplitter {
public:
    TextSplitter(std::span<const uint8_t> text, const VolumeSplit& split) : room_(split.room), name_(split.name) {
        const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
        for (std::size_t start = 0; start < all.size();) {
            const std::size_t end = std::min(all.find(line_end, start), all.size());
            lines_.push_back(all.substr(start, std::min(end + line_end.size(), all.size()) - start));
            start = end + line_end.size();
        }
        const auto leading = leading_colour(text);
        window_ = leading.value_or(viewer_rules::plain_attribute);
        leading_code_ = leading.has_value();
    }

    std::vector<TextVolume> run() const {
        for (std::size_t digits = least_digits;; ++digits) {
            std::vector<TextVolume> volumes = packed(digits);
            if (std::to_string(volumes.size()).size() <= digits) return named(std::move(volumes));
        }
    }

private:
    std::vector<TextVolume> packed(std::size_t digits) const {
        std::size_t largest = 1;
        for (std::size_t digit = 0; digit < digits; ++digit) largest *= 10;
        const std::size_t closing = taken(closing_lines(name_(largest - 1, largest - 1)));
        std::vector<TextVolume> volumes;
        uint8_t attribute = window_;
        for (std::size_t start = 0; start < lines_.size();) {
            TextVolume volume;
            const std::string opening = start == 0 ? "" : opening_codes(window_, leading_code_, attribute);
            volume.text.assign(opening.begin(), opening.end());
            volume.first_line = static_cast<int>(start) + 1;
            volume.lead = opening.size();
            std::size_t used = table_entry + opening.size() + closing;
            std::size_t end = start;
            while (end < lines_.size() && (end == start || used + taken(lines_[end]) <= room_)) {
                used += taken(lines_[end]);
                volume.text.insert(volume.text.end(), lines_[end].begin(), lines_[end].end());
                const std::string_view content = lines_[end].substr(0, lines_[end].find('\r'));
                attribute = draw_row(std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()),
                                     attribute, 0)
                                .attribute_after;
                ++end;
            }
            volume.lines_of_text = static_cast<int>(end - start);
            volumes.push_back(std::move(volume));
            start = end;
        }
        return volumes;
    }

    std::vector<TextVolume> named(std::vector<TextVolume> volumes) const {
        for (std::size_t index = 0; index + 1 < volumes.size(); ++index) {
            const std::string closing = closing_lines(name_(index + 2, volumes.size()));
            volumes[index].text.insert(volumes[index].text.end(), closing.begin(), closing.end());
        }
        return volumes;
    }

    std::size_t room_;
    const std::function<std::string(std::size_t, std::size_t)>& name_;
    std::vector<std::string_view> lines_;
    uint8_t window_;
    bool leading_code_;
};

}  // namespace

std::size_t room_taken(std::span<const uint8_t> text) {
    return taken(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())) + table_entry;
}

std::vector<TextVolume> text_volumes(std::span<const uint8_t> text, const VolumeSplit& split) {
    return TextSplitter(text, split).run();
}

}  // namespace authoring
