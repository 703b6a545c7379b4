// SPDX-License-Identifier: MIT
#include "markdown/volume_layout.h"

#include <algorithm>
#include <numeric>

namespace markdown {
namespace {

constexpr std::size_t line_end = 2;          // CR LF
constexpr std::size_t table_entry = 2;       // a line's place in the line table
constexpr std::size_t leading_code = 3;      // "~XX", the document's colour
constexpr std::size_t anchor_mark = 3;       // "~#1"
constexpr std::size_t least_digits = 1;

std::size_t power_of_ten(std::size_t digits) {
    std::size_t value = 1;
    while (digits-- > 0) value *= 10;
    return value;
}

std::size_t digits_of(std::size_t number) { return std::to_string(number).size(); }

std::string part_of(std::size_t number, std::size_t count) {
    return std::to_string(number) + " of " + std::to_string(count);
}

class VolumeSplitter {
public:
    VolumeSplitter(std::vector<LaidOutBlock> blocks, const TitleFrame& frame, const LayoutOptions& layout,
                   const authoring::VolumeSplit& split)
        : blocks_(std::move(blocks)), frame_(frame), layout_(layout), split_(split) {
        for (const LaidOutBlock& block : blocks_) costs_.push_back(block_cost(block));
    }

    std::vector<ScreenLines> run() {
        std::vector<Range> ranges;
        for (std::size_t digits = least_digits;; ++digits) {
            ranges = packed(digits);
            if (digits_of(ranges.size()) <= digits) break;
        }
        std::vector<ScreenLines> volumes;
        for (std::size_t index = 0; index < ranges.size(); ++index) {
            const std::size_t number = index + 1;
            std::vector<LaidOutBlock> blocks(blocks_.begin() + static_cast<std::ptrdiff_t>(ranges[index].first),
                                             blocks_.begin() + static_cast<std::ptrdiff_t>(ranges[index].second));
            if (number < ranges.size()) std::ranges::move(closing(number + 1, ranges.size()), std::back_inserter(blocks));
            volumes.push_back(laid_out(blocks, volume_frame(number, ranges.size()), layout_));
        }
        return volumes;
    }

private:
    using Range = std::pair<std::size_t, std::size_t>;

    std::size_t line_cost(const ScreenLine& line) const {
        return markup_text({line}, layout_.theme->text).size() - leading_code + table_entry;
    }

    std::size_t lines_cost(const ScreenLines& lines) const {
        return std::accumulate(lines.begin(), lines.end(), std::size_t{0},
                               [&](std::size_t sum, const ScreenLine& line) { return sum + line_cost(line); });
    }

    // With the blank line before it, one after a heading, and an anchor it may get.
    std::size_t block_cost(const LaidOutBlock& block) const {
        const std::size_t blank = line_end + table_entry;
        return lines_cost(block.lines) + blank + (block.heading ? blank + anchor_mark : 0);
    }

    TitleFrame volume_frame(std::size_t number, std::size_t count) const {
        TitleFrame frame = frame_;
        frame.below.push_back("Part " + part_of(number, count));
        return frame;
    }

    // A rule and the line that names the next volume.
    std::vector<LaidOutBlock> closing(std::size_t next, std::size_t count) const {
        Block rule;
        rule.kind = BlockKind::rule;
        Block line;
        line.runs = {{Style::plain, "Continued in ", false}, {Style::strong, split_.name(next, count), false},
                     {Style::plain, ", part " + part_of(next, count) + ".", false}};
        return laid_out_blocks({rule, line}, layout_);
    }

    // The most the opening and the closing of a volume that starts at the
    // block can take, with numbers of so many digits.
    std::size_t frame_cost(std::size_t start, std::size_t digits) const {
        const std::size_t largest = power_of_ten(digits) - 1;
        const std::span<const LaidOutBlock> rest(blocks_.begin() + static_cast<std::ptrdiff_t>(start), blocks_.end());
        std::size_t cost = leading_code + table_entry + lines_cost(opening_lines(rest, volume_frame(largest, largest), layout_));
        for (const LaidOutBlock& block : closing(largest, largest)) cost += block_cost(block);
        return cost + line_end + table_entry;  // the blank line after the opening
    }

    // The block cut in two after as many of its lines as the budget takes, one at least.
    void split_block(std::size_t index, std::size_t budget) {
        LaidOutBlock& block = blocks_[index];
        std::size_t used = block_cost({{}, block.heading});
        std::size_t keep = 0;
        while (keep + 1 < block.lines.size() && used + line_cost(block.lines[keep]) <= budget) used += line_cost(block.lines[keep++]);
        keep = std::max<std::size_t>(keep, 1);
        LaidOutBlock rest{ScreenLines(block.lines.begin() + static_cast<std::ptrdiff_t>(keep), block.lines.end()), {}};
        block.lines.resize(keep);
        costs_[index] = block_cost(block);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(rest));
        costs_.insert(costs_.begin() + static_cast<std::ptrdiff_t>(index) + 1, block_cost(blocks_[index + 1]));
    }

    std::vector<Range> packed(std::size_t digits) {
        std::vector<Range> ranges;
        for (std::size_t start = 0; start < blocks_.size();) {
            const std::size_t frame = frame_cost(start, digits);
            const std::size_t budget = split_.room > frame ? split_.room - frame : 0;
            std::size_t end = start, used = 0;
            while (end < blocks_.size() && used + costs_[end] <= budget) used += costs_[end++];
            if (end == start) {
                if (blocks_[start].lines.size() > 1) split_block(start, budget);
                end = start + 1;
            } else if (end < blocks_.size()) {
                end = ending(start, end, budget);
            }
            ranges.emplace_back(start, end);
            start = end;
        }
        return ranges;
    }

    // Where a volume that could take the blocks from start up to end ends:
    // before the last heading in its second half, else not just after a heading.
    std::size_t ending(std::size_t start, std::size_t end, std::size_t budget) const {
        std::size_t used = std::accumulate(costs_.begin() + static_cast<std::ptrdiff_t>(start),
                                           costs_.begin() + static_cast<std::ptrdiff_t>(end), std::size_t{0});
        for (std::size_t next = end; next > start && used * 2 >= budget; used -= costs_[--next]) {
            if (blocks_[next].heading) return next;
        }
        return end - 1 > start && blocks_[end - 1].heading ? end - 1 : end;
    }

    std::vector<LaidOutBlock> blocks_;
    std::vector<std::size_t> costs_;
    const TitleFrame& frame_;
    const LayoutOptions& layout_;
    const authoring::VolumeSplit& split_;
};

}  // namespace

std::vector<ScreenLines> volumes_of(std::vector<LaidOutBlock> blocks, const TitleFrame& frame,
                                    const LayoutOptions& layout, const authoring::VolumeSplit& split) {
    return VolumeSplitter(std::move(blocks), frame, layout, split).run();
}

}  // namespace markdown
