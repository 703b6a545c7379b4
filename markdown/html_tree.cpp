// SPDX-License-Identifier: MIT
#include "markdown/html_tree.h"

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
        const bool kept = !dropped && open_.size() <= deepest_html_nesting;
        if (!dropped && !kept && flat_ == 0) tree_.flattened.push_back(offset);
        dropping_ += dropped ? 1 : 0;
        flat_ += !dropped && !kept ? 1 : 0;
        kept_.push_back(dropped ? 'd' : kept ? 'k' : 'f');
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
        if (kept_.empty()) return;
        --depth_;
        const char kept = kept_.back();
        kept_.pop_back();
        if (kept == 'd') --dropping_;
        if (kept == 'f') --flat_;
        if (kept == 'k') open_.pop_back();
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
    std::string kept_;             // for each element open: kept, laid out flat, or dropped with its content
    int depth_ = 0;
    int flat_ = 0;
    int dropping_ = 0;
    std::size_t read_ = 0;  // where the last token read ended
};

}  // namespace

const std::string* HtmlNode::attribute(std::string_view wanted) const {
    const auto found = std::ranges::find(attributes, wanted, &std::pair<std::string, std::string>::first);
    return found == attributes.end() ? nullptr : &found->second;
}

std::string html_nesting_message() {
    return "HTML nested deeper than " + std::to_string(deepest_html_nesting) +
           " elements: the deeper ones are laid out flat";
}

HtmlTree parsed_html(std::string_view html) { return TreeBuilder(html).run(); }

}  // namespace markdown
