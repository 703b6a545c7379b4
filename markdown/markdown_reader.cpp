// SPDX-License-Identifier: MIT
#include "markdown/markdown_reader.h"

#include "text/utf8.h"
#include "markdown/control_characters.h"
#include "markdown/html_blocks.h"
#include "markdown/html_rendering.h"
#include "markdown/html_tree.h"
#include "markdown/parser_hazards.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace markdown {
namespace {

using authoring::Diagnostic;
using authoring::Severity;

// Bare links are read by bare_links.h: the library's own extension for them
// takes quadratic time on a run of "<http://a".
constexpr std::array extension_names = {"table", "strikethrough", "tasklist"};

struct ParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct IteratorFree {
    void operator()(cmark_iter* iterator) const { cmark_iter_free(iterator); }
};
using Tree = std::unique_ptr<cmark_node, NodeFree>;

Tree parse(std::string_view text) {
    cmark_gfm_core_extensions_ensure_registered();
    // Invalid UTF-8 becomes U+FFFD, so that the HTML parser reads the HTML as UTF-8 throughout.
    const std::unique_ptr<cmark_parser, ParserFree> parser(
        cmark_parser_new(CMARK_OPT_SOURCEPOS | CMARK_OPT_FOOTNOTES | CMARK_OPT_VALIDATE_UTF8));
    for (const char* name : extension_names)
        cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
    cmark_parser_feed(parser.get(), text.data(), text.size());
    return Tree(cmark_parser_finish(parser.get()));
}

// The file's lines, to turn byte columns into the characters an editor
// counts: for each byte, how many characters start before it.
class FileLines {
public:
    explicit FileLines(std::string_view text) : characters_before_(text.size() + 1, 0) {
        const auto* data = reinterpret_cast<const uint8_t*>(text.data());
        for (std::size_t at = 0; at < text.size();) {
            const auto decoded = text::decode_utf8(std::span(data + at, text.size() - at));
            const std::size_t length = decoded ? decoded->length : 1;
            for (std::size_t byte = 1; byte <= length; ++byte) characters_before_[at + byte] = characters_before_[at] + 1;
            at += length;
        }
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines_.emplace_back(start, end);
            start = end + 1;
        }
    }

    int column(int line, int byte_column) const {
        if (line < 1 || static_cast<std::size_t>(line) > lines_.size()) return byte_column;
        const auto [start, end] = lines_[static_cast<std::size_t>(line - 1)];
        const std::size_t at = std::min(start + static_cast<std::size_t>(std::max(byte_column - 1, 0)), end);
        const int characters = characters_before_[at] - characters_before_[start];
        return characters + 1 + byte_column - 1 - static_cast<int>(at - start);
    }

    std::pair<int, int> place(SourcePlace place) const { return {place.line, column(place.line, place.byte_column)}; }

private:
    std::vector<int> characters_before_;
    std::vector<std::pair<std::size_t, std::size_t>> lines_;  // each line's bytes, without its line end
};

// What the screen never shows, as ranges of places in the file: what the
// file's reading finds there is moot.
class Hidden {
public:
    Hidden(const HtmlTree& tree, const PlaceMap& places, const FileLines& lines) {
        for (const auto& [start, end] : tree.hidden)
            if (places.raw_at(start))
                ranges_.emplace_back(lines.place(places.place_of(start)), lines.place(places.place_of(end)));
        std::ranges::sort(ranges_);
        // Merged, so that a range found by its start holds all of what is hidden there.
        std::vector<Range> merged;
        for (const Range& range : ranges_) {
            if (!merged.empty() && range.first <= merged.back().second) {
                merged.back().second = std::max(merged.back().second, range.second);
            } else {
                merged.push_back(range);
            }
        }
        ranges_ = std::move(merged);
    }

    bool holds(const Diagnostic& diagnostic) const {
        const std::pair place(diagnostic.line, diagnostic.column);
        const auto after = std::ranges::upper_bound(ranges_, place, {}, &Range::first);
        return after != ranges_.begin() && place < (after - 1)->second;
    }

private:
    using Range = std::pair<std::pair<int, int>, std::pair<int, int>>;
    std::vector<Range> ranges_;
};

// The lines of each block of code and of HTML, which the library reads as
// they are written, in the order of the file.
std::vector<LineSpan> opaque_lines(cmark_node* document) {
    std::vector<LineSpan> spans;
    const std::unique_ptr<cmark_iter, IteratorFree> iterator(cmark_iter_new(document));
    for (cmark_event_type event; (event = cmark_iter_next(iterator.get())) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iterator.get());
        const cmark_node_type type = cmark_node_get_type(node);
        if (event == CMARK_EVENT_ENTER && (type == CMARK_NODE_CODE_BLOCK || type == CMARK_NODE_HTML_BLOCK))
            spans.push_back({cmark_node_get_start_line(node), cmark_node_get_end_line(node)});
    }
    return spans;
}

// The file read by the library in linear time: its hazards defused, but for
// those the first reading finds in code and HTML blocks, which are read as
// they are written.
Tree parsed_within_bounds(std::string_view text, std::vector<Finding>& findings) {
    const ParserHazards hazards(text);
    Tree tree = parse(hazards.any() ? hazards.defused() : std::string(text));
    std::vector<LineSpan> opaque;
    if (hazards.any()) {
        opaque = opaque_lines(tree.get());
        if (hazards.touches(opaque)) tree = parse(hazards.defused(opaque));
    }
    findings = hazards.findings(opaque);
    return tree;
}

Diagnostic diagnostic_of(const Finding& finding, const FileLines& lines) {
    const auto [line, column] = lines.place(finding.place);
    return {finding.severity, line, column, finding.kind, finding.message, {}};
}

std::string_view text_of(std::span<const uint8_t> file) {
    const std::span<const uint8_t> text = text::without_byte_order_mark(file);
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// The file's HTML, and what reading it found.
MarkdownHtml read_markdown_html(std::span<const uint8_t> file, bool transliterate, std::vector<Finding>& findings) {
    MarkdownHtml read;
    Tree tree = parsed_within_bounds(with_controls_spaced(text_of(file)), findings);
    RenderingOptions rendering{.html_as_text = false, .shortcodes = transliterate};
    RenderedHtml html = rendered_html(tree.get(), rendering);
    read.tree = parsed_html(html.html);
    if (read.tree.runaway) {
        findings.push_back({html.places.place_of(read.tree.runaway_at), Severity::warning, input_limit_kind,
                                 "HTML nested or crowded with attributes past what can be read in good time: "
                                 "the file's HTML is shown as the text it is"});
        rendering.html_as_text = true;
        html = rendered_html(tree.get(), rendering);
        read.tree = parsed_html(html.html);
    }
    // Each stage's output is let go as soon as the next has read it: a manual split in volumes is large.
    tree.reset();
    html.html = {};
    std::ranges::move(html.findings, std::back_inserter(findings));
    read.places = std::move(html.places);
    return read;
}

}  // namespace

authoring::ReadingOptions markdown_reading(const authoring::ReadingOptions& reading) {
    authoring::ReadingOptions characters = reading;
    characters.encoding = authoring::Encoding::utf8;
    characters.controls_give_way = true;
    return characters;
}

MarkdownDocument read_markdown(std::span<const uint8_t> file, const authoring::ReadingOptions& reading,
                               const CharactersRead& characters_read, bool keep_html) {
    const authoring::ReadingOptions characters = markdown_reading(reading);
    MarkdownDocument document;
    const FileLines lines(text_of(file));

    std::vector<Finding> findings;
    MarkdownHtml html = read_markdown_html(file, characters.transliterate, findings);
    const Hidden hidden(html.tree, html.places, lines);
    HtmlBlocks read = html_blocks(html.tree, html.places, characters);
    if (keep_html) {
        document.html = std::move(html);
    } else {
        html.tree = {};
    }
    // What the file's own characters need said.
    const authoring::SourceText& source = characters_read();
    std::vector<Diagnostic> diagnostics = source.diagnostics;
    if (source.refused) {  // UTF-16: nothing read, whatever the parser made of it
        MarkdownDocument refused;
        refused.diagnostics = std::move(diagnostics);
        return refused;
    }
    document.blocks = std::move(read.blocks);
    std::ranges::move(read.findings, std::back_inserter(findings));

    std::erase_if(diagnostics, [&](const Diagnostic& diagnostic) { return hidden.holds(diagnostic); });
    // Characters made by references (&mdash;) are not in the file; theirs
    // are said when the file itself is sound, so no fault is said twice.
    const bool file_faulty = std::ranges::any_of(
        diagnostics, [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::error; });
    if (!file_faulty) std::ranges::move(read.glyph_faults, std::back_inserter(findings));
    // The markers dropped and the containers laid out flat after them are one nesting, said once.
    std::ranges::stable_sort(findings, {}, [](const Finding& finding) { return finding.place.line; });
    int nesting_said = 0;
    std::erase_if(findings, [&](const Finding& finding) {
        if (finding.kind != nesting_kind) return false;
        return std::exchange(nesting_said, finding.place.line) == finding.place.line;
    });
    for (const Finding& finding : findings) diagnostics.push_back(diagnostic_of(finding, lines));
    std::ranges::stable_sort(diagnostics, {}, [](const Diagnostic& diagnostic) {
        return std::pair(diagnostic.line, diagnostic.column);
    });
    document.diagnostics = std::move(diagnostics);
    return document;
}

}  // namespace markdown
