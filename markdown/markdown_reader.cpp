#include "markdown/markdown_reader.h"

#include "text/character_names.h"
#include "text/shortcodes.h"
#include "text/utf8.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace markdown {
namespace {

using authoring::Diagnostic;
using authoring::Severity;

constexpr std::array extension_names = {"table", "strikethrough", "autolink", "tasklist"};
constexpr std::array self_naming_prefixes = {std::string_view("mailto:"), std::string_view("http://"),
                                             std::string_view("https://")};
constexpr int tab_stop = 4;
constexpr uint8_t first_printable = 0x20;
constexpr uint8_t byte_order_mark[] = {0xEF, 0xBB, 0xBF};
constexpr std::string_view html_warning = "html";

struct ParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
using Tree = std::unique_ptr<cmark_node, NodeFree>;

Tree parse(std::string_view text) {
    cmark_gfm_core_extensions_ensure_registered();
    const std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(CMARK_OPT_SOURCEPOS));
    for (const char* name : extension_names)
        cmark_parser_attach_syntax_extension(parser.get(), cmark_find_syntax_extension(name));
    cmark_parser_feed(parser.get(), text.data(), text.size());
    return Tree(cmark_parser_finish(parser.get()));
}

bool is_a(cmark_node* node, std::string_view type) { return type == cmark_node_get_type_string(node); }

std::string_view literal_of(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    return literal ? literal : "";
}

// The file's lines as bytes, to turn the library's byte columns into the
// characters an editor counts.
class FileLines {
public:
    explicit FileLines(std::string_view text) {
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            lines_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    int column(int line, int byte_column) const {
        if (line < 1 || static_cast<std::size_t>(line) > lines_.size()) return byte_column;
        const std::string_view bytes = lines_[static_cast<std::size_t>(line - 1)];
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        const std::size_t end = std::min(static_cast<std::size_t>(std::max(byte_column - 1, 0)), bytes.size());
        int column = 1;
        for (std::size_t at = 0; at < end; ++column) {
            const auto decoded = text::decode_utf8(std::span(data + at, bytes.size() - at));
            at += decoded ? decoded->length : 1;
        }
        return column + byte_column - 1 - static_cast<int>(end);
    }

private:
    std::vector<std::string_view> lines_;
};

// Where raw HTML stood, in characters: what reading the file found there is moot.
struct HtmlPlace {
    int first_line, first_column, last_line, last_column;

    bool holds(const Diagnostic& diagnostic) const {
        const auto place = std::pair(diagnostic.line, diagnostic.column);
        return place >= std::pair(first_line, first_column) && place <= std::pair(last_line, last_column);
    }
};

std::string expanded_tabs(std::string_view line) {
    std::string out;
    for (const char byte : line) {
        if (byte == '\t') {
            out.append(tab_stop - out.size() % tab_stop, ' ');
        } else if (byte != '\r') {
            out += byte;
        }
    }
    return out;
}

void add(Runs& runs, Style style, std::string text) {
    if (text.empty()) return;
    if (!runs.empty() && !runs.back().line_break && !runs.back().link_address && runs.back().style == style) {
        runs.back().text += text;
        return;
    }
    runs.push_back({style, std::move(text), false});
}

// A link whose text is its address, as a bare or angle-bracket link is.
bool names_itself(std::string_view text, std::string_view address) {
    if (text == address) return true;
    return std::ranges::any_of(self_naming_prefixes, [&](std::string_view prefix) {
        return address.size() == prefix.size() + text.size() && address.starts_with(prefix) && address.ends_with(text);
    });
}

class Reader {
public:
    Reader(std::string_view text, bool transliterate) : lines_(text), transliterate_(transliterate) {}

    std::vector<Block> blocks_of(cmark_node* parent) {
        std::vector<Block> blocks;
        for (cmark_node* child = cmark_node_first_child(parent); child; child = cmark_node_next(child)) {
            if (auto block = block_of(child)) blocks.push_back(std::move(*block));
        }
        return blocks;
    }

    // The reading's own findings put together with what reading the file found.
    std::vector<Diagnostic> diagnostics(std::vector<Diagnostic> of_file) {
        std::erase_if(of_file, [&](const Diagnostic& diagnostic) {
            return std::ranges::any_of(html_, [&](const HtmlPlace& place) { return place.holds(diagnostic); });
        });
        // Characters made by references (&mdash;) are not in the file; theirs
        // are said when the file itself is sound, so no fault is said twice.
        const bool file_faulty = std::ranges::any_of(
            of_file, [](const Diagnostic& diagnostic) { return diagnostic.severity == Severity::error; });
        if (!file_faulty) std::ranges::move(glyph_faults_, std::back_inserter(found_));
        std::ranges::move(found_, std::back_inserter(of_file));
        std::ranges::stable_sort(of_file, {}, [](const Diagnostic& diagnostic) {
            return std::pair(diagnostic.line, diagnostic.column);
        });
        return of_file;
    }

private:
    int line_of(cmark_node* node) const { return cmark_node_get_start_line(node); }
    int column_of(cmark_node* node) const {
        return lines_.column(line_of(node), cmark_node_get_start_column(node));
    }

    void report(cmark_node* node, Severity severity, std::string kind, std::string message) {
        found_.push_back({severity, line_of(node), column_of(node), std::move(kind), std::move(message), {}});
    }

    // The text in code page 437; a character without a glyph is said at the node.
    std::string cp437(std::string_view utf8, cmark_node* node) {
        const authoring::SourceText read = authoring::read_document(
            std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()),
            {authoring::Encoding::utf8, transliterate_});
        for (const Diagnostic& diagnostic : read.diagnostics) {
            if (diagnostic.severity == Severity::error)
                glyph_faults_.push_back({Severity::error, line_of(node), column_of(node), "", diagnostic.message, {}});
        }
        std::string text;
        for (const uint8_t byte : read.text) {
            if (byte < first_printable && byte != '\n' && byte != '\t') {
                report(node, Severity::error, "",
                       text::character_name(byte) + " is a control character, which a document cannot hold");
                continue;
            }
            text += static_cast<char>(byte);
        }
        return text;
    }

    // A text node's UTF-8, its emoji shortcodes (":rocket:") read as the emoji
    // they name when characters get stand-ins; never in code.
    std::string text_of(cmark_node* node) const {
        return transliterate_ ? text::with_shortcode_emoji(literal_of(node)) : std::string(literal_of(node));
    }

    void drop_html(cmark_node* node, bool block) {
        const int first = line_of(node), last = cmark_node_get_end_line(node);
        if (block) {
            html_.push_back({first, 1, last, INT_MAX});
        } else {
            html_.push_back({first, column_of(node), last, lines_.column(last, cmark_node_get_end_column(node))});
        }
        if (first == last_html_line_) return;
        last_html_line_ = first;
        report(node, Severity::warning, std::string(html_warning),
               block ? "raw HTML is left out: the screen shows only the Markdown around it"
                     : "raw HTML is left out: the screen shows only the text around it");
    }

    std::optional<Block> block_of(cmark_node* node) {
        Block block;
        block.line = line_of(node);
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
            block.kind = BlockKind::paragraph;
            inlines(node, Style::plain, block.runs, true);
            if (block.runs.empty()) return std::nullopt;  // it held only raw HTML
            return block;
        case CMARK_NODE_HEADING:
            block.kind = BlockKind::heading;
            block.level = cmark_node_get_heading_level(node);
            inlines(node, Style::plain, block.runs, false);
            return block;
        case CMARK_NODE_CODE_BLOCK: {
            block.kind = BlockKind::code;
            const std::string text = cp437(literal_of(node), node);
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t end = std::min(text.find('\n', start), text.size());
                block.code_lines.push_back(expanded_tabs(std::string_view(text).substr(start, end - start)));
                start = end + 1;
            }
            return block;
        }
        case CMARK_NODE_BLOCK_QUOTE:
            block.kind = BlockKind::quote;
            block.children = blocks_of(node);
            return block;
        case CMARK_NODE_LIST:
            block.kind = BlockKind::list;
            block.ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
            block.start = cmark_node_get_list_start(node);
            block.delimiter = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
            block.tight = cmark_node_get_list_tight(node) != 0;
            block.children = blocks_of(node);
            return block;
        case CMARK_NODE_ITEM:
            block.kind = BlockKind::item;
            if (is_a(node, "tasklist"))
                block.task = cmark_gfm_extensions_get_tasklist_item_checked(node) ? Task::done : Task::open;
            block.children = blocks_of(node);
            return block;
        case CMARK_NODE_THEMATIC_BREAK:
            block.kind = BlockKind::rule;
            return block;
        case CMARK_NODE_HTML_BLOCK:
            drop_html(node, true);
            return std::nullopt;
        default:
            if (!is_a(node, "table")) return std::nullopt;
            block.kind = BlockKind::table;
            block.table = table_of(node);
            return block;
        }
    }

    Table table_of(cmark_node* node) {
        Table table;
        const uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
        const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
        for (uint16_t column = 0; column < columns; ++column) {
            const uint8_t alignment = alignments ? alignments[column] : 0;
            table.alignments.push_back(alignment == 'c' ? Alignment::centre
                                       : alignment == 'r' ? Alignment::right
                                                          : Alignment::left);
        }
        for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
            std::vector<Runs> cells;
            for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell)) {
                inlines(cell, Style::plain, cells.emplace_back(), true);
            }
            cells.resize(columns);
            table.rows.push_back(std::move(cells));
        }
        return table;
    }

    void inlines(cmark_node* parent, Style style, Runs& runs, bool addresses) {
        for (cmark_node* node = cmark_node_first_child(parent); node; node = cmark_node_next(node)) {
            switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT: add(runs, style, cp437(text_of(node), node)); break;
            case CMARK_NODE_SOFTBREAK: add(runs, style, " "); break;
            case CMARK_NODE_LINEBREAK: runs.push_back({style, "", true}); break;
            case CMARK_NODE_CODE: add(runs, Style::code, cp437(literal_of(node), node)); break;
            case CMARK_NODE_HTML_INLINE: drop_html(node, false); break;
            case CMARK_NODE_EMPH:
                inlines(node, style == Style::plain ? Style::emphasis : style, runs, addresses);
                break;
            case CMARK_NODE_STRONG:
                inlines(node, style == Style::plain || style == Style::emphasis ? Style::strong : style, runs,
                        addresses);
                break;
            case CMARK_NODE_LINK: {
                Runs text;
                inlines(node, style, text, addresses);
                const std::string address = cp437(cmark_node_get_url(node), node);
                // A bare link is its address, shown as addresses are.
                const bool bare = addresses && names_itself(plain_text(text), address);
                for (const Run& run : text) {
                    if (run.line_break) {
                        runs.push_back(run);
                    } else {
                        add(runs, bare ? Style::address : run.style, run.text);
                    }
                }
                if (!addresses || bare || address.empty()) break;
                add(runs, style, " ");
                runs.push_back({Style::address, address, false, true});
                break;
            }
            case CMARK_NODE_IMAGE: {
                Runs alternative;
                inlines(node, Style::plain, alternative, false);
                add(runs, Style::image, "[" + plain_text(alternative) + "]");
                break;
            }
            default:
                inlines(node, is_a(node, "strikethrough") ? Style::strikethrough : style, runs, addresses);
                break;
            }
        }
    }

    FileLines lines_;
    bool transliterate_;
    std::vector<HtmlPlace> html_;
    int last_html_line_ = 0;
    std::vector<Diagnostic> found_;
    std::vector<Diagnostic> glyph_faults_;
};

}  // namespace

MarkdownDocument read_markdown(std::span<const uint8_t> file, bool transliterate) {
    MarkdownDocument document;
    document.source = authoring::read_document(file, {authoring::Encoding::utf8, transliterate});
    if (document.source.refused) {  // UTF-16: nothing to parse
        document.diagnostics = document.source.diagnostics;
        return document;
    }
    if (file.size() >= 3 && std::equal(std::begin(byte_order_mark), std::end(byte_order_mark), file.begin()))
        file = file.subspan(3);
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    Reader reader(text, transliterate);
    const Tree tree = parse(text);
    document.blocks = reader.blocks_of(tree.get());
    document.diagnostics = reader.diagnostics(std::move(document.source.diagnostics));
    return document;
}

}  // namespace markdown
