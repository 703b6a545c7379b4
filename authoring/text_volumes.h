// SPDX-License-Identifier: MIT
// A document's text too large for one program split into volumes between two
// of its lines, each within the room of one. A volume after the first opens
// with the colours in force where it starts, and every volume but the last
// ends with a line that names the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace authoring {

// How a document too large for one program is split.
struct VolumeSplit {
    // What one volume's text, with CR LF line ends, and its line table of two
    // bytes a line and two more may take.
    std::size_t room = 0;
    // The name of volume number (from 1) of count, by which a volume names the next.
    std::function<std::string(std::size_t number, std::size_t count)> name;
};

// What a text takes of that room.
std::size_t room_taken(std::span<const uint8_t> text);

struct TextVolume {
    std::vector<uint8_t> text;  // CR LF line ends
    int first_line = 1;         // the line of the whole text that its first line is
    std::size_t lead = 0;       // bytes put before that line: the colour codes in force there
    int lines_of_text = 0;      // its lines from the whole text; the closing lines follow them
};

std::vector<TextVolume> text_volumes(std::span<const uint8_t> text, const VolumeSplit& split);

}  // namespace authoring
