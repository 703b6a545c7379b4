// SPDX-License-Identifier: MIT
#include "markdown/front_matter.h"

#include "services/ascii.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace markdown {
namespace {

constexpr std::string_view opening_fence = "---";
constexpr std::array<std::string_view, 2> closing_fences = {"---", "..."};
constexpr std::string_view title_key = "title";
constexpr std::string_view description_key = "description";
constexpr std::string_view block_scalar_marks = "|>";
constexpr std::string_view comment_start = " #";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && ascii::is_line_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && ascii::is_line_space(text.back())) text.remove_suffix(1);
    return text;
}

struct FileLine {
    std::string_view text;  // without its LF
    std::size_t start;      // in the file
};

std::vector<FileLine> lines_of(std::string_view text) {
    std::vector<FileLine> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back({text.substr(start, end - start), start});
        start = end + 1;
    }
    return lines;
}

// A quoted scalar: "..." with backslash escapes, or '...' with '' for a quote.
// What follows the closing quote is left out; an unclosed one runs to the end.
std::string quoted_scalar(std::string_view written) {
    const char quote = written.front();
    std::string text;
    for (std::size_t at = 1; at < written.size(); ++at) {
        const char character = written[at];
        if (character == quote) {
            if (quote == '\'' && at + 1 < written.size() && written[at + 1] == '\'') {
                text += '\'';
                ++at;
                continue;
            }
            break;
        }
        if (quote == '"' && character == '\\' && at + 1 < written.size()) {
            const char escaped = written[++at];
            text += escaped == 'n' || escaped == 't' ? ' ' : escaped;
            continue;
        }
        text += character;
    }
    return text;
}

// A plain scalar ends where a comment starts.
std::string plain(std::string_view written) {
    return std::string(trimmed(written.substr(0, written.find(comment_start))));
}

// The value of a top-level key, the lines indented below it taken as its
// continuation (or, after | or >, as the whole of it), joined by spaces.
FrontMatterValue value_at(std::span<const FileLine> lines, std::size_t index, std::size_t key_length) {
    const std::string_view after_key = lines[index].text.substr(key_length + 1);
    const std::string_view written = trimmed(after_key);
    // Where the value starts on the key's line; right after the colon when it starts below.
    const std::size_t lead = written.empty() ? 0 : static_cast<std::size_t>(written.data() - after_key.data());
    const std::size_t column = key_length + 2 + lead;
    // In characters, as an editor counts them: every byte but UTF-8's continuation bytes.
    const auto characters = std::ranges::count_if(lines[index].text.substr(0, column - 1),
                                                  [](char byte) { return (static_cast<uint8_t>(byte) & 0xC0) != 0x80; });
    const bool block_scalar = !written.empty() && block_scalar_marks.find(written.front()) != std::string_view::npos;
    std::string joined = block_scalar ? "" : std::string(written);
    for (std::size_t next = index + 1; next < lines.size(); ++next) {
        const std::string_view line = lines[next].text;
        if (line.empty() || !ascii::is_blank(line.front())) break;
        if (!joined.empty()) joined += ' ';
        joined += trimmed(line);
    }
    std::string text = !block_scalar && !joined.empty() && (joined.front() == '"' || joined.front() == '\'')
                           ? quoted_scalar(joined)
                           : block_scalar ? joined : plain(joined);
    return {std::move(text), static_cast<int>(index) + 1, static_cast<int>(characters) + 1};
}

// A line of YAML's block mapping: "key:" and its value, a comment, or what an
// indent or a dash carries on from the line above.
bool is_key_line(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    const bool named = std::ranges::all_of(line.substr(0, colon), [](char c) {
        return ascii::is_letter(c) || ascii::is_digit(c) || c == '_' || c == '-' || c == '.';
    });
    return named && (colon + 1 == line.size() || ascii::is_line_space(line[colon + 1]));
}

bool is_yaml_line(std::string_view line) {
    return trimmed(line).empty() || line.front() == '#' || ascii::is_blank(line.front()) ||
           line.starts_with("- ") || is_key_line(line);
}

// Front matter only where every line between the fences reads as YAML and one
// at least is a key: a document that opens with a thematic break and has
// another further down is not eaten up to it.
bool reads_as_yaml(std::span<const FileLine> lines) {
    return std::ranges::all_of(lines, [](const FileLine& line) { return is_yaml_line(line.text); }) &&
           std::ranges::any_of(lines, [](const FileLine& line) { return is_key_line(line.text); });
}

bool is_key(std::string_view line, std::string_view key) {
    return line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':' &&
           (line.size() == key.size() + 1 || ascii::is_line_space(line[key.size() + 1]));
}

}  // namespace

FrontMatter front_matter(std::span<const uint8_t> file) {
    FrontMatter matter;
    matter.blanked.assign(file.begin(), file.end());
    // A byte-order mark is no line of the front matter; the blanked file keeps it.
    const std::size_t skipped = file.size() - text::without_byte_order_mark(file).size();
    const std::string_view text(reinterpret_cast<const char*>(file.data()) + skipped, file.size() - skipped);
    const std::vector<FileLine> lines = lines_of(text);
    if (lines.empty() || trimmed(lines.front().text) != opening_fence || !lines.front().text.starts_with(opening_fence))
        return matter;
    const auto closing = std::find_if(lines.begin() + 1, lines.end(), [](const FileLine& line) {
        return std::ranges::any_of(closing_fences, [&](std::string_view fence) {
            return trimmed(line.text) == fence && line.text.starts_with(fence);
        });
    });
    if (closing == lines.end()) return matter;  // a rule, not front matter
    const auto count = static_cast<std::size_t>(closing - lines.begin()) + 1;
    const std::span<const FileLine> inside(lines.data(), count - 1);
    if (!reads_as_yaml(inside.subspan(1))) return matter;
    for (std::size_t index = 1; index < inside.size(); ++index) {
        if (is_key(inside[index].text, title_key)) matter.title = value_at(inside, index, title_key.size());
        if (is_key(inside[index].text, description_key))
            matter.description = value_at(inside, index, description_key.size());
    }
    // Each line of it keeps only its line end.
    std::vector<uint8_t> blanked(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(skipped));
    blanked.insert(blanked.end(), count, '\n');
    const std::size_t rest = skipped + lines[count - 1].start + lines[count - 1].text.size() + 1;
    if (rest < file.size()) blanked.insert(blanked.end(), file.begin() + static_cast<std::ptrdiff_t>(rest), file.end());
    matter.blanked = std::move(blanked);
    matter.lines = static_cast<int>(count);
    return matter;
}

}  // namespace markdown
