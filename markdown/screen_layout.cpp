// SPDX-License-Identifier: MIT
#include "markdown/screen_layout.h"

#include "markdown/section_links.h"
#include "markdown/table_layout.h"
#include "markdown/text_flow.h"
#include "services/ascii.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>

namespace markdown {
namespace {

constexpr std::size_t margin = 2;  // of the text, as in the sample documents
constexpr std::string_view anchor_names = "1234567890";  // F1 to F10
constexpr std::size_t anchored_ranks = 2;                // the two top levels of headings
constexpr std::size_t contents_text_column = 8;
constexpr std::size_t contents_rank_indent = 2;
constexpr std::size_t code_indent = 2;
constexpr std::size_t definition_indent = 4;
constexpr std::size_t title_letter_gap = 2;  // "O  R  V  E  L  L  O"
constexpr std::string_view contents_heading = "CONTENTS";
constexpr std::size_t narrowest_inside = 8;  // columns left inside a container however deep it nests

constexpr uint8_t title_corners[] = {0xC9, 0xBB, 0xC8, 0xBC};  // ╔ ╗ ╚ ╝
constexpr uint8_t title_fill = 0xCD;                           // ═
constexpr uint8_t title_side = 0xBA;                           // ║
constexpr uint8_t quote_bar = 0xDD;                            // ▌
constexpr uint8_t rule_glyph = 0xC4;                           // ─
constexpr uint8_t check_mark = 0xFB;                           // √
constexpr std::array<uint8_t, 3> bullets = {0xFE, 0xF9, 0xC4};  // ■ ∙ ─ by depth

// The decoration of a heading of the top ranks: "══╡ Text ╞════" and "──┤ Text ├────".
struct HeadingRule {
    uint8_t fill, opening, closing;
};
constexpr HeadingRule heading_rules[anchored_ranks] = {{0xCD, 0xB5, 0xC6}, {0xC4, 0xB4, 0xC3}};
constexpr std::size_t heading_rule_lead = 2;       // fill glyphs before the text's opening
constexpr std::size_t heading_rule_least_tail = 2;  // and at least after its closing

ScreenLine spaces(std::size_t count, uint8_t attribute) {
    ScreenLine line;
    return line.put(blank, count, attribute);
}

std::string upper(std::string text) {
    std::ranges::transform(text, text.begin(), ascii::upper);
    return text;
}

std::size_t digits(int number) { return std::to_string(number).size(); }

// The width inside a container whose prefix takes some columns; past the
// width the lines run on, for the sideways view.
std::size_t inside(std::size_t width, std::size_t taken) {
    return width > taken + narrowest_inside ? width - taken : narrowest_inside;
}

class Layout {
public:
    explicit Layout(const LayoutOptions& options)
        : theme_(*options.theme), width_(options.width), headings_ruled_(options.headings_ruled) {}

    std::vector<LaidOutBlock> blocks(std::span<const Block> blocks, const LinkPlaces& links) const {
        const auto ranks = heading_ranks_of(blocks);
        const auto anchors = anchors_of(blocks, ranks);
        const auto target_of = [&](std::size_t heading) -> LinkTarget {
            if (heading == document_start && links.first == 0 && !links.shared) return {std::nullopt, "", true};
            if (heading != document_start && !links.shared && heading >= links.first && heading - links.first < blocks.size())
                return {anchors[heading - links.first], ""};
            return {std::nullopt, links.volume_of ? links.volume_of(heading) : ""};
        };
        static const SectionTargets no_targets{{}};
        std::vector<LaidOutBlock> laid;
        for (const Block& given : blocks) {
            // A block's links are named in a copy of it, which only a block holding one needs.
            std::optional<Block> named;
            if (holds_section_links(given)) {
                named = given;
                name_section_links(*named, links.targets ? *links.targets : no_targets, target_of);
            }
            const Block& block = named ? *named : given;
            LaidOutBlock& out = laid.emplace_back();
            if (block.kind == BlockKind::heading) {
                const std::size_t rank = headings_ruled_ ? 0 : ranks.at(block.level);
                out.lines = heading(block.runs, rank);
                out.heading = LaidOutHeading{rank, plain_text(block.runs)};
            } else {
                out.lines = indented(block_lines(block, width_ - margin, 0), margin, theme_.text);
            }
            place_at(out.lines, block.line);
        }
        return laid;
    }

    ScreenLines opening(std::span<const LaidOutBlock> blocks, const TitleFrame& frame) {
        if (!frame.title.empty()) {
            title_block(frame.title, frame.below);
        } else {
            for (const std::string& line : frame.below) lines_.push_back(spaces(margin, theme_.text).put(line, theme_.title));
        }
        place_at(lines_, frame.source_line);
        contents_block(blocks);
        return std::exchange(lines_, {});
    }

    ScreenLines document(std::span<const LaidOutBlock> blocks, const TitleFrame& frame) {
        ScreenLines opened = opening(blocks, frame);
        lines_ = std::move(opened);
        std::size_t anchored = 0;
        blank_line();
        for (const LaidOutBlock& block : blocks) {
            blank_line();
            const std::size_t first = lines_.size();
            append(lines_, block.lines);
            if (listed(block) && anchored < anchor_names.size() && first < lines_.size())
                lines_[first].anchor = static_cast<uint8_t>(anchor_names[anchored++]);
            if (block.heading) blank_line();
        }
        while (!lines_.empty() && lines_.back().cells.empty()) lines_.pop_back();
        return std::move(lines_);
    }

private:
    static bool listed(std::size_t rank) { return rank < anchored_ranks; }
    static bool listed(const LaidOutBlock& block) { return block.heading && listed(block.heading->rank); }

    // The anchor each of the blocks laid out will have: the first ten
    // headings the contents lists get one.
    static std::vector<std::optional<uint8_t>> anchors_of(std::span<const Block> blocks,
                                                          const std::map<int, std::size_t>& ranks) {
        std::vector<std::optional<uint8_t>> anchors(blocks.size());
        std::size_t given = 0;
        for (std::size_t index = 0; index < blocks.size() && given < anchor_names.size(); ++index) {
            if (blocks[index].kind == BlockKind::heading && listed(ranks.at(blocks[index].level)))
                anchors[index] = static_cast<uint8_t>(anchor_names[given++]);
        }
        return anchors;
    }

    void blank_line() {
        if (!lines_.empty() && !lines_.back().cells.empty()) lines_.emplace_back();
    }

    // Rank 0 for the top level the document's headings use, 1 for the next, 2 for all below.
    static std::map<int, std::size_t> heading_ranks_of(std::span<const Block> blocks) {
        std::map<int, std::size_t> ranks;
        for (const Block& block : blocks) {
            if (block.kind == BlockKind::heading) ranks[block.level] = 0;
        }
        std::size_t rank = 0;
        for (auto& [level, its_rank] : ranks) its_rank = std::min(rank++, heading_ranks - 1);
        return ranks;
    }

    // The title spaced out in capitals when it is one word that fits so, and
    // the lines below it, all centred in a double frame.
    void title_block(const std::string& title, const std::vector<std::string>& below) {
        const std::size_t inner = width_ - margin - 2;
        const std::size_t spaced = title.size() * (title_letter_gap + 1) - title_letter_gap;
        ScreenLines text;
        if (title.find(' ') == std::string::npos && spaced + 2 <= inner) {
            ScreenLine letters;
            for (std::size_t i = 0; i < title.size(); ++i) {
                if (i > 0) letters.put(blank, title_letter_gap, theme_.title);
                letters.put(upper(title.substr(i, 1)), theme_.title);
            }
            text.push_back(letters);
        } else {
            text = flowed({{Style::plain, title, false}}, theme_, inner - 2, theme_.title, LongWords::cut);
        }
        for (const std::string& line : below)
            append(text, flowed({{Style::plain, line, false}}, theme_, inner - 2, theme_.frame, LongWords::cut));
        lines_.push_back(title_frame(title_corners[0], title_fill, title_corners[1], inner));
        for (const ScreenLine& line : text) {
            const std::size_t before = (inner - line.width()) / 2;
            ScreenLine row = spaces(margin, theme_.frame);
            row.put(title_side, 1, theme_.frame).put(blank, before, theme_.title).put(line);
            lines_.push_back(row.put(blank, inner - before - line.width(), theme_.title).put(title_side, 1, theme_.frame));
        }
        lines_.push_back(title_frame(title_corners[2], title_fill, title_corners[3], inner));
    }

    ScreenLine title_frame(uint8_t left, uint8_t fill, uint8_t right, std::size_t inner) const {
        ScreenLine line = spaces(margin, theme_.frame);
        line.put(left, 1, theme_.frame).put(fill, inner, theme_.frame).put(right, 1, theme_.frame);
        return line;
    }

    void contents_block(std::span<const LaidOutBlock> blocks) {
        std::size_t listed_count = 0;
        for (const LaidOutBlock& block : blocks) {
            if (!listed(block)) continue;
            if (listed_count == anchor_names.size()) break;
            if (listed_count == 0) {
                blank_line();
                lines_.push_back(spaces(margin, theme_.text).put(contents_heading, theme_.headings[0]));
            }
            const char name = anchor_names[listed_count++];
            const std::string key = key_name(static_cast<uint8_t>(name));
            const std::size_t column = contents_text_column + block.heading->rank * contents_rank_indent;
            ScreenLine first = spaces(margin, theme_.text);
            first.put(key, theme_.key).put(blank, column - margin - key.size(), theme_.text);
            ScreenLines entry = prefixed(flowed({{Style::plain, block.heading->text, false}}, theme_, width_ - column,
                                                theme_.text, LongWords::cut),
                                         first, spaces(column, theme_.text));
            if (!block.lines.empty()) place_at(entry, block.lines.front().source_line);
            append(lines_, std::move(entry));
        }
    }

    ScreenLines heading(const Runs& runs, std::size_t rank) const {
        const uint8_t colour = theme_.headings[rank];
        if (rank >= anchored_ranks) return indented(flowed(runs, theme_, width_ - margin, colour), margin, colour);
        const HeadingRule& rule = heading_rules[rank];
        ScreenLine lead;
        lead.put(rule.fill, heading_rule_lead, theme_.frame).put(rule.opening, 1, theme_.frame).put(blank, 1, colour);
        const std::size_t room = width_ - lead.width() - 2 - heading_rule_least_tail;
        const bool beside_its_rule = natural_width(runs) <= room;
        ScreenLines lines = flowed(runs, theme_, beside_its_rule ? room : width_ - lead.width(), colour);
        if (beside_its_rule && lines.size() == 1) {
            ScreenLine& line = lines.front();
            line.put(blank, 1, colour).put(rule.closing, 1, theme_.frame);
            line.put(rule.fill, width_ - lead.width() - line.width(), theme_.frame);
        }
        return prefixed(std::move(lines), lead, spaces(lead.width(), colour));
    }

    ScreenLines blocks_lines(const std::vector<Block>& blocks, std::size_t width, std::size_t depth, bool spaced) const {
        ScreenLines lines;
        for (const Block& block : blocks) {
            if (spaced && !lines.empty()) lines.emplace_back();
            ScreenLines more = block_lines(block, width, depth);
            place_at(more, block.line);
            append(lines, std::move(more));
        }
        return lines;
    }

    ScreenLines block_lines(const Block& block, std::size_t width, std::size_t depth) const {
        switch (block.kind) {
        case BlockKind::paragraph: return flowed(block.runs, theme_, width);
        case BlockKind::heading: return flowed(block.runs, theme_, width, theme_.headings.back());
        case BlockKind::code: {
            ScreenLines lines;
            for (const std::string& text : block.code_lines)
                lines.push_back(spaces(code_indent, theme_.text).put(text, theme_.code_block));
            return lines;
        }
        case BlockKind::quote: return quote_lines(block, width, depth);
        case BlockKind::list: return list_lines(block, width, depth);
        case BlockKind::rule: return {ScreenLine{}.put(rule_glyph, width, theme_.lines)};
        case BlockKind::table: return table_lines(block.table, theme_, width);
        case BlockKind::centred: return centred_lines(block, width, depth);
        case BlockKind::indented:
            return indented(blocks_lines(block.children, inside(width, definition_indent), depth, true),
                            definition_indent, theme_.text);
        case BlockKind::note: {
            ScreenLine marker;
            marker.put("[" + std::to_string(block.start) + "]", theme_.bullet).put(blank, 1, theme_.text);
            ScreenLines lines = blocks_lines(block.children, inside(width, marker.width()), depth, true);
            if (lines.empty()) lines.emplace_back();
            return prefixed(std::move(lines), marker, spaces(marker.width(), theme_.text));
        }
        case BlockKind::item: break;
        }
        return blocks_lines(block.children, width, depth, true);
    }

    // A quote with its bar, an alert with its title too, both in the alert's colour.
    ScreenLines quote_lines(const Block& quote, std::size_t width, std::size_t depth) const {
        const auto alert = std::ranges::find(alert_names, quote.alert, &AlertName::alert);
        const bool titled = alert != std::end(alert_names);
        const uint8_t colour = titled ? theme_.alerts[static_cast<std::size_t>(alert - std::begin(alert_names))] : theme_.lines;
        ScreenLine bar;
        bar.put(quote_bar, 1, colour).put(blank, 1, theme_.text);
        ScreenLines lines = blocks_lines(quote.children, inside(width, bar.width()), depth, true);
        if (titled) lines.insert(lines.begin(), ScreenLine{}.put(alert->title, colour));
        return prefixed(std::move(lines), bar, bar);
    }

    ScreenLines centred_lines(const Block& block, std::size_t width, std::size_t depth) const {
        ScreenLines lines = blocks_lines(block.children, width, depth, true);
        for (ScreenLine& line : lines) {
            if (line.width() >= width) continue;
            ScreenLine centred = spaces((width - line.width()) / 2, theme_.text);
            centred.anchor = line.anchor;
            centred.source_line = line.source_line;
            line = centred.put(line);
        }
        return lines;
    }

    ScreenLine marker(const Block& list, const Block& item, int number, std::size_t number_width, std::size_t depth) const {
        ScreenLine marker;
        if (list.ordered) {
            const std::string text = std::to_string(number) + list.delimiter;
            marker.put(blank, number_width - text.size(), theme_.text).put(text, theme_.bullet).put(blank, 1, theme_.text);
        } else if (item.task == Task::none) {
            marker.put(bullets[depth % bullets.size()], 1, theme_.bullet).put(blank, 1, theme_.text);
        }
        if (item.task != Task::none) {
            marker.put("[", theme_.bullet).put(item.task == Task::done ? check_mark : blank, 1, theme_.bullet);
            marker.put("] ", theme_.bullet);
        }
        return marker;
    }

    ScreenLines list_lines(const Block& list, std::size_t width, std::size_t depth) const {
        const int last = list.start + static_cast<int>(list.children.size()) - 1;
        const std::size_t number_width = digits(last) + 1;
        ScreenLines lines;
        for (std::size_t index = 0; index < list.children.size(); ++index) {
            const Block& item = list.children[index];
            const ScreenLine first = marker(list, item, list.start + static_cast<int>(index), number_width, depth);
            ScreenLines item_lines = blocks_lines(item.children, inside(width, first.width()), depth + 1, !list.tight);
            if (item_lines.empty()) item_lines.emplace_back();
            if (!list.tight && !lines.empty()) lines.emplace_back();
            append(lines, prefixed(std::move(item_lines), first, spaces(first.width(), theme_.text)));
        }
        return lines;
    }

    const Theme& theme_;
    std::size_t width_;
    bool headings_ruled_;
    ScreenLines lines_;
};

}  // namespace

std::vector<LaidOutBlock> laid_out_blocks(std::span<const Block> blocks, const LayoutOptions& options,
                                          const LinkPlaces& links) {
    return Layout(options).blocks(blocks, links);
}

ScreenLines opening_lines(std::span<const LaidOutBlock> blocks, const TitleFrame& frame, const LayoutOptions& options) {
    return Layout(options).opening(blocks, frame);
}

ScreenLines laid_out(std::span<const LaidOutBlock> blocks, const TitleFrame& frame, const LayoutOptions& options) {
    return Layout(options).document(blocks, frame);
}

}  // namespace markdown
