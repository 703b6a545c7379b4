// SPDX-License-Identifier: MIT
#include "markdown/html_tree.h"

#include "markdown/source_place.h"
#include "services/ascii.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace markdown {
namespace {

// The parser keeps its own stack of open elements, and an end tag that
// matches none of them walks all of it: past this depth the HTML is hostile.
constexpr int deepest_parser_nesting = 1024;
// The containers count towards the nesting, as Markdown's do: a paragraph,
// a heading, a table's rows and cells, and what holds nothing do not, so
// that the HTML written for Markdown nested as deep as it may be is never
// laid out flat again. Whatever nests, the tree stays within this depth.
constexpr std::array leaf_elements = {
    std::string_view("br"),    std::string_view("img"),   std::string_view("hr"),     std::string_view("wbr"),
    std::string_view("meta"),  std::string_view("link"),  std::string_view("source"), std::string_view("input"),
    std::string_view("area"),  std::string_view("base"),  std::string_view("col"),    std::string_view("embed"),
    std::string_view("param"), std::string_view("track")};
constexpr std::array part_elements = {
    std::string_view("p"),     std::string_view("h1"),      std::string_view("h2"),    std::string_view("h3"),
    std::string_view("h4"),    std::string_view("h5"),      std::string_view("h6"),    std::string_view("pre"),
    std::string_view("code"),  std::string_view("tbody"),   std::string_view("thead"), std::string_view("tfoot"),
    std::string_view("tr"),    std::string_view("td"),      std::string_view("th"),    std::string_view("caption"),
    std::string_view("colgroup"), std::string_view("summary"), std::string_view("dt"),  std::string_view("html"),
    std::string_view("head"),  std::string_view("body"),    std::string_view("title")};
constexpr std::size_t deepest_tree = 4 * static_cast<std::size_t>(deepest_nesting);

template <std::size_t Count>
bool is_among(const std::array<std::string_view, Count>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}
// The parser checks each attribute of a tag against all before it.
constexpr std::size_t most_attributes = 256;
constexpr std::array dropped_elements = {std::string_view("script"), std::string_view("style")};

// Where some tag holds more attributes than the parser reads in good time;
// read as the parser reads tags, quoted values skipped.
std::optional<std::size_t> crowded_tag(std::string_view html) {
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (at + 1 >= html.size() || !ascii::is_letter(html[at + 1])) continue;
        const std::size_t tag = at;
        std::size_t attributes = 0;
        bool spaced = false;
        for (++at; at < html.size() && html[at] != '>' && html[at] != '<'; ++at) {
            const char character = html[at];
            if (character == '"' || character == '\'') {
                const std::size_t closing = html.find(character, at + 1);
                if (closing == std::string_view::npos) return std::nullopt;
                at = closing;
            } else if (ascii::is_space(character)) {
                spaced = true;
            } else if (spaced) {
                spaced = false;
                if (++attributes > most_attributes) return tag;
            }
        }
        if (at >= html.size()) return std::nullopt;
        --at;  // the '<' or '>' that ended it is read again
    }
    return std::nullopt;
}

// What became of an element opened: kept in the tree, counting towards the
// nesting or not; laid out flat in the element around it; or dropped with
// its content.
enum class Opened : unsigned char { kept, nesting, flat, dropped };

struct ContextFree {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

class TreeBuilder {
public:
    explicit TreeBuilder(std::string_view html) : html_(html) { open_.push_back(&tree_.root); }

    HtmlTree run() {
        if (const auto crowded = crowded_tag(html_)) {
            tree_.runaway = true;
            tree_.runaway_at = *crowded;
            return std::move(tree_);
        }
        const std::unique_ptr<htmlParserCtxt, ContextFree> context(
            htmlCreateMemoryParserCtxt(html_.data(), static_cast<int>(html_.size())));
        if (!context) return std::move(tree_);  // an empty document, which the parser will not take
        context_ = context.get();
        xmlSAXHandler& sax = *context_->sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = 1;
        sax.startElement = [](void* self, const xmlChar* name, const xmlChar** attributes) {
            static_cast<TreeBuilder*>(self)->start(reinterpret_cast<const char*>(name), attributes);
        };
        sax.endElement = [](void* self, const xmlChar*) { static_cast<TreeBuilder*>(self)->end(); };
        sax.characters = [](void* self, const xmlChar* text, int length) {
            static_cast<TreeBuilder*>(self)->characters(std::string_view(reinterpret_cast<const char*>(text),
                                                                         static_cast<std::size_t>(length)));
        };
        sax.ignorableWhitespace = sax.characters;
        sax.comment = [](void* self, const xmlChar*) { static_cast<TreeBuilder*>(self)->hide(); };
        sax.cdataBlock = [](void* self, const xmlChar*, int) { static_cast<TreeBuilder*>(self)->hide(); };
        sax.processingInstruction = [](void* self, const xmlChar*, const xmlChar*) {
            static_cast<TreeBuilder*>(self)->hide();
        };
        context_->userData = this;
        htmlCtxtUseOptions(context_, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                         HTML_PARSE_NOIMPLIED | HTML_PARSE_NODEFDTD | HTML_PARSE_IGNORE_ENC);
        xmlSwitchEncoding(context_, XML_CHAR_ENCODING_UTF8);
        htmlParseDocument(context_);
        return std::move(tree_);
    }

private:
    std::size_t consumed() const {
        const long consumed = xmlByteConsumed(context_);
        return consumed < 0 ? read_ : std::min(static_cast<std::size_t>(consumed), html_.size());
    }

    // Where the token just read began: after the one before it, at its '<' if
    // it is a tag. The parser tells of a tag before it takes its '>'.
    std::size_t token_start(bool tag) {
        std::size_t now = std::max(consumed(), read_);
        if (tag && now < html_.size() && html_[now] == '>') ++now;
        std::size_t start = read_;
        if (tag) {
            const std::size_t angle = html_.substr(read_, now - read_).find('<');
            if (angle != std::string_view::npos) start = read_ + angle;
        }
        read_ = now;
        return start;
    }

    void start(std::string_view name, const xmlChar** attributes) {
        const std::size_t offset = token_start(true);
        tree_.hidden.emplace_back(offset, read_);
        ++depth_;
        if (depth_ > deepest_parser_nesting && !tree_.runaway) {
            tree_.runaway = true;
            tree_.runaway_at = offset;
            xmlStopParser(context_);
        }
        const bool dropped = dropping_ > 0 || std::ranges::find(dropped_elements, name) != dropped_elements.end();
        const bool nests = !is_among(leaf_elements, name) && !is_among(part_elements, name);
        // Inside what is laid out flat, the paragraphs and the like stay.
        const bool kept = !dropped && (is_among(leaf_elements, name) ||
                                       (open_.size() < deepest_tree && (!nests || (flat_ == 0 && nesting_ < deepest_nesting))));
        if (!dropped && !kept && flat_ == 0 && open_.back() != flattened_in_) {  // once for each element laid out flat in
            tree_.flattened.push_back(offset);
            flattened_in_ = open_.back();
        }
        dropping_ += dropped ? 1 : 0;
        flat_ += !dropped && !kept ? 1 : 0;
        nesting_ += kept && nests ? 1 : 0;
        opened_.push_back(dropped ? Opened::dropped : !kept ? Opened::flat : nests ? Opened::nesting : Opened::kept);
        if (!kept) return;
        HtmlNode& node = open_.back()->children.emplace_back();
        node.name = name;
        node.offset = offset;
        for (std::size_t i = 0; attributes && attributes[i]; i += 2) {
            const char* value = reinterpret_cast<const char*>(attributes[i + 1]);
            node.attributes.emplace_back(reinterpret_cast<const char*>(attributes[i]), value ? value : "");
        }
        open_.push_back(&node);
    }

    void end() {
        token_start(true);
        if (opened_.empty()) return;
        --depth_;
        const Opened opened = opened_.back();
        opened_.pop_back();
        switch (opened) {
        case Opened::dropped: --dropping_; break;
        case Opened::flat: --flat_; break;
        case Opened::nesting: --nesting_; [[fallthrough]];
        case Opened::kept: open_.pop_back(); break;
        }
    }

    void characters(std::string_view text) {
        const std::size_t offset = token_start(false);
        if (dropping_ > 0) return;
        std::vector<HtmlNode>& siblings = open_.back()->children;
        if (siblings.empty() || !siblings.back().is_text()) {
            HtmlNode& node = siblings.emplace_back();
            node.offset = offset;
        }
        siblings.back().text += text;
    }

    void hide() {
        const std::size_t offset = token_start(true);
        tree_.hidden.emplace_back(offset, read_);
    }

    std::string_view html_;
    htmlParserCtxt* context_ = nullptr;
    HtmlTree tree_;
    std::vector<HtmlNode*> open_;  // the elements kept that are open, the root first
    std::vector<Opened> opened_;  // for each element open
    int depth_ = 0;
    int flat_ = 0;
    int nesting_ = 0;  // the elements kept open that count towards the nesting
    const HtmlNode* flattened_in_ = nullptr;  // the element the last one laid out flat was in
    int dropping_ = 0;
    std::size_t read_ = 0;  // where the last token read ended
};

}  // namespace

const std::string* HtmlNode::attribute(std::string_view wanted) const {
    const auto found = std::ranges::find(attributes, wanted, &std::pair<std::string, std::string>::first);
    return found == attributes.end() ? nullptr : &found->second;
}

HtmlTree parsed_html(std::string_view html) { return TreeBuilder(html).run(); }

}  // namespace markdown
