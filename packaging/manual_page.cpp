// SPDX-License-Identifier: MIT
#include "packaging/manual_page.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace packaging {
namespace {

// Backslashes and hyphens as roff wants them, and no line taken for a request.
std::string roff_text(std::string_view text) {
    std::string roff;
    for (const char c : text) {
        if (c == '\\') {
            roff += "\\e";
        } else if (c == '-') {
            roff += "\\-";
        } else {
            roff += c;
        }
    }
    if (roff.starts_with('.') || roff.starts_with('\'')) roff.insert(0, "\\&");
    return roff;
}

std::string in_font(char font, std::string_view text) {
    return "\\f" + std::string(1, font) + roff_text(text) + "\\fR";
}

std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find(' '), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// "-o, --output OUT.EXE": the options bold, their values italic. Any other
// term (a key, a device, a name) is bold as a whole.
std::string term_roff(std::string_view term) {
    if (!term.starts_with('-')) return in_font('B', term);
    std::string roff;
    for (std::string_view word : words_of(term)) {
        if (!roff.empty()) roff += ' ';
        const bool comma = word.ends_with(',');
        if (comma) word.remove_suffix(1);
        roff += in_font(word.starts_with('-') ? 'B' : 'I', word);
        if (comma) roff += ',';
    }
    return roff;
}

struct HelpLine {
    std::size_t indent;
    std::string_view text;
};

std::vector<HelpLine> lines_of(std::string_view help) {
    std::vector<HelpLine> lines;
    while (!help.empty()) {
        const std::size_t end = std::min(help.find('\n'), help.size());
        std::string_view line = help.substr(0, end);
        help.remove_prefix(std::min(end + 1, help.size()));
        const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
        line.remove_prefix(indent);
        lines.push_back({indent, line});
    }
    return lines;
}

// Where a term ends: at its first gap of two spaces or more.
constexpr std::string_view term_gap = "  ";

}  // namespace

std::string help_as_roff(std::string_view help) {
    enum class Block { none, paragraph, item, lines };
    Block block = Block::none;
    std::size_t item_indent = 0;
    std::string roff;
    auto enter = [&](Block next) {
        if (block == Block::lines && next != Block::lines) roff += ".fi\n.RE\n";
        if (next == Block::lines && block != Block::lines) roff += ".RS\n.nf\n";
        if (next == Block::paragraph && block != Block::paragraph) roff += ".PP\n";
        block = next;
    };
    for (const HelpLine& line : lines_of(help)) {
        const std::size_t gap = line.text.find(term_gap);
        const bool new_option = line.text.starts_with('-') && gap != std::string_view::npos;
        if (line.text.empty()) {
            enter(Block::none);
        } else if (line.indent == 0) {
            enter(Block::paragraph);
            roff += roff_text(line.text) + '\n';
        } else if (block == Block::item && line.indent > item_indent && !new_option) {
            // A list inside the description keeps a line for each entry.
            if (gap != std::string_view::npos) roff += ".br\n";
            roff += roff_text(line.text) + '\n';
        } else if (gap == std::string_view::npos) {
            enter(Block::lines);  // a list of words, as it stands
            roff += roff_text(line.text) + '\n';
        } else {
            enter(Block::item);
            roff += ".TP\n" + term_roff(line.text.substr(0, gap)) + '\n';
            roff += roff_text(line.text.substr(line.text.find_first_not_of(' ', gap))) + '\n';
            item_indent = line.indent;
        }
    }
    enter(Block::none);
    return roff;
}

namespace {

// "Usage: selfdoc build IN.TXT [-o OUT.EXE]" as "selfdoc build" in bold and the rest.
std::string synopsis_of(const cli::Subcommand& command) {
    std::string roff;
    for (const HelpLine& line : lines_of(command.usage)) {
        std::string_view text = line.text;
        if (text.starts_with("Usage:")) text.remove_prefix(text.find_first_not_of(' ', 6));
        if (text.empty()) continue;
        const std::string prefix = "selfdoc " + std::string(command.name);
        if (!text.starts_with(prefix)) throw std::logic_error("usage of " + prefix + " names another command");
        roff += in_font('B', prefix) + roff_text(text.substr(prefix.size())) + "\n.br\n";
    }
    return roff;
}

std::string commands_roff(std::span<const cli::Subcommand* const> commands) {
    std::string roff;
    for (const cli::Subcommand* command : commands) {
        roff += ".TP\n" + in_font('B', command->name) + '\n' + roff_text(command->summary) + '\n';
    }
    for (const cli::Subcommand* command : commands) {
        roff += ".SS \"selfdoc " + roff_text(command->name) + "\"\n";
        roff += synopsis_of(*command);
        roff += help_as_roff(command->help);
    }
    return roff;
}

// A placeholder on a line of its own takes that line, so no blank line is left.
void fill_in(std::string& page, std::string_view placeholder, std::string_view roff) {
    const std::size_t at = page.find(placeholder);
    if (at == std::string::npos) throw std::logic_error("the manual page's template lacks " + std::string(placeholder));
    std::size_t length = placeholder.size();
    if (roff.ends_with('\n') && page.compare(at + length, 1, "\n") == 0) ++length;
    page.replace(at, length, roff);
}

}  // namespace

std::string manual_page(std::string_view page_template, std::string_view version,
                        std::span<const cli::Subcommand* const> commands) {
    std::string synopsis;
    for (const cli::Subcommand* command : commands) synopsis += synopsis_of(*command);
    std::string page(page_template);
    fill_in(page, "@VERSION@", roff_text(version));
    fill_in(page, "@SYNOPSIS@", synopsis);
    fill_in(page, "@COMMANDS@", commands_roff(commands));
    return page;
}

}  // namespace packaging
