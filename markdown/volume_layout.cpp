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
constexpr std::size_t listed_headings = 10;  // in a volume's contents, F1 to F10
constexpr std::size_t least_digits = 1;
constexpr std::size_t listed_rank = 1;  // the narrower of the two ranks the contents lists

std::size_t power_of_ten(std::size_t digits) {
    std::size_t value = 1;
    while (digits-- > 0) value *= 10;
    return value;
}

std::size_t digits_of(std::size_t number) { return std::to_string(number).size(); }

std::string part_of(std::size_t number, std::size_t count) {
    return std::to_string(number) + " of " + std::to_string(count);
}

// The volumes are found on the blocks laid out for the most room each can
// take: every heading with a rule, and every section link naming a volume
// by the longest name one can have. Then each volume is laid out as it is,
// its headings ranked and keyed among themselves, its links knowing which
// volume holds their heading: it can only take less room.
class VolumeSplitter {
public:
    VolumeSplitter(std::span<const Block> blocks, const SectionTargets& targets, const TitleFrame& frame,
                   const LayoutOptions& layout, const authoring::VolumeSplit& split)
        : blocks_(blocks), targets_(targets), frame_(frame), layout_(layout), split_(split) {}

    std::vector<ScreenLines> run() {
        std::vector<Volume> volumes;
        for (std::size_t digits = least_digits;; ++digits) {
            measure(digits);
            volumes = packed();
            if (digits_of(volumes.size()) <= digits) break;
        }
        // The volume each block starts in, for the links to its headings.
        std::vector<std::size_t> volume_of_block(blocks_.size(), SIZE_MAX);
        for (std::size_t index = 0; index < volumes.size(); ++index) {
            for (const Span& span : volumes[index])
                volume_of_block[span.block] = std::min(volume_of_block[span.block], index);
        }
        const std::size_t count = volumes.size();
        volume_of_ = [this, volume_of_block, count](std::size_t heading) {
            return split_.name(heading == document_start ? 1 : volume_of_block[heading] + 1, count);
        };
        std::vector<ScreenLines> laid;
        for (std::size_t index = 0; index < count; ++index) {
            const std::size_t number = index + 1;
            std::vector<LaidOutBlock> blocks = volume_blocks(volumes[index]);
            if (number < count) std::ranges::move(closing(number + 1, count), std::back_inserter(blocks));
            laid.push_back(laid_out(blocks, volume_frame(number, count), layout_));
        }
        return laid;
    }

private:
    // Lines [from, to) of a block: all of them, or a part of a block larger than a volume.
    struct Span {
        std::size_t block, from, to;
    };
    using Volume = std::vector<Span>;

    bool whole(const Span& span) const { return span.from == 0 && span.to == measured_[span.block].lines.size(); }

    std::size_t line_cost(const ScreenLine& line) const {
        return markup_text({line}, layout_.theme->text).size() - leading_code + table_entry;
    }

    std::size_t lines_cost(const ScreenLines& lines) const {
        return std::accumulate(lines.begin(), lines.end(), std::size_t{0},
                               [&](std::size_t sum, const ScreenLine& line) { return sum + line_cost(line); });
    }

    // With the blank line before it, one after a heading, and an anchor it may get.
    static std::size_t framing_cost(bool heading) {
        const std::size_t blank = line_end + table_entry;
        return blank + (heading ? blank + anchor_mark : 0);
    }

    std::size_t span_cost(const Span& span) const {
        const std::vector<std::size_t>& before = cost_before_line_[span.block];
        return before[span.to] - before[span.from] + framing_cost(whole(span) && measured_[span.block].heading);
    }

    // The blocks laid out for the most room they can take, with numbers of so many digits.
    void measure(std::size_t digits) {
        LayoutOptions measuring = layout_;
        measuring.headings_ruled = true;
        const std::size_t largest = power_of_ten(digits) - 1;
        const std::string longest_name = split_.name(largest, largest);
        measured_ = laid_out_blocks(blocks_, measuring, {&targets_, 0, [&](std::size_t) { return longest_name; }, true});
        cost_before_line_.clear();
        for (const LaidOutBlock& block : measured_) {
            std::vector<std::size_t>& before = cost_before_line_.emplace_back(1, 0);
            for (const ScreenLine& line : block.lines) before.push_back(before.back() + line_cost(line));
        }
        frame_cost_ = frame_cost(largest);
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
        const Block closing[] = {rule, line};
        return laid_out_blocks(closing, layout_, {});
    }

    // The most the opening and the closing of a volume can take: the frame,
    // a contents of the ten headings whose entries are longest, the closing.
    std::size_t frame_cost(std::size_t largest) const {
        std::vector<const LaidOutBlock*> headings;
        for (const LaidOutBlock& block : measured_)
            if (block.heading) headings.push_back(&block);
        const auto longest = headings.begin() + static_cast<std::ptrdiff_t>(std::min(listed_headings, headings.size()));
        std::partial_sort(headings.begin(), longest, headings.end(), [](const LaidOutBlock* a, const LaidOutBlock* b) {
            return a->heading->text.size() > b->heading->text.size();
        });
        std::vector<LaidOutBlock> listed;
        for (auto heading = headings.begin(); heading != longest; ++heading)
            listed.push_back({(*heading)->lines, LaidOutHeading{listed_rank, (*heading)->heading->text}});
        std::size_t cost = leading_code + table_entry + lines_cost(opening_lines(listed, volume_frame(largest, largest), layout_));
        for (const LaidOutBlock& block : closing(largest, largest)) cost += lines_cost(block.lines) + framing_cost(false);
        return cost + line_end + table_entry;  // the blank line after the opening
    }

    // The lines of a block from a line on that the budget takes, one at least.
    Span part(std::size_t block, std::size_t from, std::size_t budget) const {
        const std::vector<std::size_t>& before = cost_before_line_[block];
        std::size_t to = from + 1;
        while (to < measured_[block].lines.size() && before[to + 1] - before[from] + framing_cost(false) <= budget) ++to;
        return {block, from, to};
    }

    std::vector<Volume> packed() const {
        std::vector<Volume> volumes;
        const std::size_t budget = split_.room > frame_cost_ ? split_.room - frame_cost_ : 0;
        for (Span next{0, 0, 0}; next.block < blocks_.size();) {
            Volume& volume = volumes.emplace_back();
            std::size_t used = 0;
            if (next.from > 0) {  // the rest of a block cut at the end of the volume before
                const Span rest = part(next.block, next.from, budget);
                volume.push_back(rest);
                if (rest.to < measured_[rest.block].lines.size()) {
                    next.from = rest.to;
                    continue;
                }
                used = span_cost(rest);
                next = {next.block + 1, 0, 0};
            }
            const std::size_t first = next.block;
            std::size_t end = first;
            while (end < blocks_.size() && used + span_cost(whole_span(end)) <= budget) used += span_cost(whole_span(end++));
            if (volume.empty() && end == first && measured_[first].lines.size() > 1) {
                const Span cut = part(first, 0, budget);  // a block larger than a volume
                volume.push_back(cut);
                next = {first, cut.to, 0};
                continue;
            }
            if (volume.empty() && end == first) ++end;  // one line larger than a volume, on its own
            if (end < blocks_.size() && end > first) end = ending(first, end, used, budget);
            for (std::size_t block = first; block < end; ++block) volume.push_back(whole_span(block));
            next = {end, 0, 0};
        }
        return volumes;
    }

    Span whole_span(std::size_t block) const { return {block, 0, measured_[block].lines.size()}; }

    // Where a volume that could take the blocks from first up to end ends:
    // before the last heading in its second half, else not just after a heading.
    std::size_t ending(std::size_t first, std::size_t end, std::size_t used, std::size_t budget) const {
        for (std::size_t next = end; next > first && used * 2 >= budget; used -= span_cost(whole_span(--next))) {
            if (measured_[next].heading) return next;
        }
        return end - 1 > first && measured_[end - 1].heading ? end - 1 : end;
    }

    // A volume's blocks laid out as the volume shows them.
    std::vector<LaidOutBlock> volume_blocks(const Volume& volume) {
        std::vector<LaidOutBlock> laid;
        for (std::size_t at = 0; at < volume.size();) {
            const Span& span = volume[at];
            if (!whole(span)) {
                laid.push_back(shared_part(span));
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < volume.size() && whole(volume[end])) ++end;
            const std::size_t first = span.block;
            std::ranges::move(laid_out_blocks(blocks_.subspan(first, volume[end - 1].block + 1 - first), layout_,
                                              {&targets_, first, volume_of_, false}),
                              std::back_inserter(laid));
            at = end;
        }
        return laid;
    }

    // A part of a block that volumes share: its lines laid out once, cut
    // where the measured ones were, the last part taking all that is left.
    LaidOutBlock shared_part(const Span& span) {
        if (shared_block_ != span.block) {
            shared_block_ = span.block;
            shared_lines_ = std::move(laid_out_blocks(blocks_.subspan(span.block, 1), layout_,
                                                      {&targets_, span.block, volume_of_, true})
                                          .front()
                                          .lines);
        }
        const std::size_t from = std::min(span.from, shared_lines_.size());
        const bool last = span.to == measured_[span.block].lines.size();
        const std::size_t to = last ? shared_lines_.size() : std::min(span.to, shared_lines_.size());
        return {ScreenLines(shared_lines_.begin() + static_cast<std::ptrdiff_t>(from),
                            shared_lines_.begin() + static_cast<std::ptrdiff_t>(to)),
                {}};
    }

    std::span<const Block> blocks_;
    const SectionTargets& targets_;
    const TitleFrame& frame_;
    const LayoutOptions& layout_;
    const authoring::VolumeSplit& split_;
    std::vector<LaidOutBlock> measured_;
    std::vector<std::vector<std::size_t>> cost_before_line_;  // for each block, the cost of its lines before each
    std::size_t frame_cost_ = 0;
    std::function<std::string(std::size_t heading)> volume_of_;  // the name of the volume a heading stands in
    std::size_t shared_block_ = SIZE_MAX;
    ScreenLines shared_lines_;
};

}  // namespace

std::vector<ScreenLines> volumes_of(std::span<const Block> blocks, const SectionTargets& targets,
                                    const TitleFrame& frame, const LayoutOptions& layout,
                                    const authoring::VolumeSplit& split) {
    return VolumeSplitter(blocks, targets, frame, layout, split).run();
}

}  // namespace markdown
