// SPDX-License-Identifier: MIT
#include "authoring/markup_reading.h"

#include "services/ascii.h"

#include <cstdio>

namespace authoring {
namespace {

constexpr uint8_t tilde = '~';
constexpr uint8_t anchor_mark = '#';

uint8_t hex_value(uint8_t byte) {
    if (ascii::is_digit(static_cast<char>(byte))) return static_cast<uint8_t>(byte - '0');
    if (byte >= 'A' && byte <= 'F') return static_cast<uint8_t>(byte - 'A' + 10);
    return static_cast<uint8_t>(byte - 'a' + 10);
}

}  // namespace

bool is_hex_digit(uint8_t byte) {
    return ascii::is_digit(static_cast<char>(byte)) || (byte >= 'A' && byte <= 'F') || (byte >= 'a' && byte <= 'f');
}

std::string colour_code(uint8_t attribute) {
    char code[4];
    std::snprintf(code, sizeof code, "~%02X", attribute);
    return code;
}

std::vector<MarkupForm> read_forms(std::span<const uint8_t> line, std::size_t from) {
    std::vector<MarkupForm> forms;
    // The end of the line reads as its CR: no tilde, no "#", no hex digit.
    const auto at = [line](std::size_t place) -> std::optional<uint8_t> {
        if (place < line.size()) return line[place];
        return std::nullopt;
    };
    for (std::size_t place = from; place < line.size();) {
        const uint8_t byte = line[place];
        if (byte != tilde) {
            forms.push_back({FormKind::shown, place, 1, byte});
            ++place;
            continue;
        }
        const auto next = at(place + 1);
        if (next == tilde) {
            forms.push_back({FormKind::shown, place, 2, tilde});
            place += 2;
        } else if (next == anchor_mark) {
            const auto name = at(place + 2);
            forms.push_back({FormKind::anchor, place, name ? 3u : line.size() - place, name.value_or(0), name.has_value()});
            place += 3;
        } else if (next && is_hex_digit(*next)) {
            const auto second = at(place + 2);
            if (second && is_hex_digit(*second)) {
                forms.push_back({FormKind::colour_code, place, 3,
                                 static_cast<uint8_t>(hex_value(*next) << 4 | hex_value(*second))});
                place += 3;
            } else {
                forms.push_back({FormKind::dropped_tilde, place, 1, tilde});
                ++place;
            }
        } else {
            forms.push_back({FormKind::shown, place, 1, tilde});
            ++place;
        }
    }
    return forms;
}

DrawnRow draw_row(std::span<const uint8_t> line, uint8_t attribute, std::size_t column_offset) {
    DrawnRow row{{}, attribute, std::nullopt};
    if (column_offset > 0 && column_offset >= line.size()) return row;  // the skip meets the line's end
    for (const MarkupForm& form : read_forms(line, column_offset)) {
        if (row.cells.size() == viewer_rules::shown_columns) break;
        if (form.kind == FormKind::colour_code) {
            row.attribute_after = form.value;
            row.last_code = form;
        }
        if (form.kind == FormKind::shown) row.cells.push_back({form.value, row.attribute_after, form.place});
    }
    return row;
}

std::optional<uint8_t> leading_colour(std::span<const uint8_t> text) {
    constexpr std::size_t code_length = 3;
    if (text.size() < code_length || text[0] != '~' || !is_hex_digit(text[1]) || !is_hex_digit(text[2]))
        return std::nullopt;
    return read_forms(text.first(code_length)).front().value;
}

}  // namespace authoring
