// SPDX-License-Identifier: MIT
// selfdoc web: one self-contained HTML page in which the viewer core, built
// for the browser, shows a document as the DOS program does.
#include "authoring/document_encoding.h"
#include "cli/commands.h"
#include "cli/document_reading.h"
#include "cli/volumes.h"
#include "image/image_builder.h"
#include "image/stored_document.h"
#include "image/viewer_area.h"
#include "markdown/markdown_reader.h"
#include "render/console_font.h"
#include "web/markdown_view.h"
#include "web/first_line_title.h"
#include "web/web_page.h"
#include "web/web_page_assets.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>

namespace {

namespace fs = std::filesystem;

// --title is the layout's own, which titles the page as well.
constexpr auto web_options = cli::with_reading_options(std::array<cli::OptionSpec, 3>{{
    {"output", 'o', "a file name"},
    {"font", 0, "a console font file"},
    cli::split_option,
}});

constexpr std::string_view title_help =
    "      --title TEXT       the page's title and heading (default: a Markdown\n"
    "                         file's own, else the document's first line of\n"
    "                         words, else FILE's name); of a Markdown file, also\n"
    "                         the title framed at the top, as build takes it (''\n"
    "                         for none there)\n";

const std::string help = std::string(
    "\n"
    "Makes one HTML page that runs the document's viewer in the browser: the same\n"
    "viewer, built for WebAssembly, with the document, the font and the script\n"
    "inside the page. It works opened from disk or from any web server and reaches\n"
    "no network. FILE.EXE is read back to its document; FILE.TXT, or any file not\n"
    "ending in .EXE, is a document and FILE.md a Markdown file, either built first\n"
    "as by build.\n"
    "\n"
    "In the page, keys go to the viewer as on a PC. T saves the document as a\n"
    "download, or prints it for LPT1 and LPT2; Esc ends the program and the page\n"
    "offers to start it again. Scripts in the page find the screen's cells, the\n"
    "cursor and whether the program waits for a key in window.selfdoc.\n"
    "\n"
    "  -o, --output OUT.HTML  the page to write (default: FILE's name with the\n"
    "                         extension .html, in the same folder)\n"
    "  --font FONT            the console font (PSF, may be gzip'ed) whose glyphs\n"
    "                         the screen shows (default: the one the screen\n"
    "                         pictures use)\n") +
    cli::split_help("                         pages, one a volume, OUT1.html, OUT2.html, ...,\n"
                    "                         each naming the next page in its closing line (the\n"
                    "                         name a link to it) and linking below the screen to\n"
                    "                         the pages before and after it\n") +
    cli::document_options_help() + cli::markdown_options_help(title_help) +
    "  -h, --help             show this help\n"
    "\n" + std::string(cli::built_on_the_fly_help) +
    "\n"
    "OUT.HTML is replaced only by a complete page; on any error it is left as it was.\n"
    "Exit status: 0 written, 1 refused or not written, 2 wrong usage.\n";

// A page's document: its text as it is stored, and of a Markdown file, the
// line of the file each of its lines shows.
struct PageDocument {
    std::vector<uint8_t> text;
    std::vector<int> source_lines;
};

// What the pages are made of: the document a program carries, or the one a
// document becomes, or each of its volumes; of a Markdown file, also the
// HTML the text was made of and the title, as the conversion read them.
struct PageSource {
    std::vector<PageDocument> documents;
    std::optional<markdown::MarkdownHtml> html;
    std::string title;  // code page 437; empty for none
};

std::optional<PageSource> page_source(const fs::path& input, cli::ReadingOptions reading) {
    if (cli::names_program(input)) {
        // read_program refuses any image but ours, saying why.
        const std::optional<std::vector<uint8_t>> program = cli::read_program(input, reading);
        if (!program) return std::nullopt;
        return PageSource{{{image::stored_document_text(*program), {}}}, {}, {}};
    }
    reading.layout.keep_html = true;
    auto checked = cli::check_input(input, reading);
    if (!checked || checked->check.has_errors()) return std::nullopt;
    PageSource source{{}, std::move(checked->html), std::move(checked->title)};
    const std::vector<std::span<const uint8_t>> texts = cli::texts_of(*checked);
    for (std::size_t index = 0; index < texts.size(); ++index) {
        source.documents.push_back({{texts[index].begin(), texts[index].end()},
                                    index < checked->source_lines.size() ? checked->source_lines[index] : std::vector<int>{}});
    }
    return source;
}

int make_page(const fs::path& input, const cli::ReadingOptions& reading, const fs::path& output,
              const fs::path& font_file, const std::optional<std::string>& asked_title) {
    const std::optional<PageSource> source = page_source(input, reading);
    if (!source) return cli::exit_refused;
    const std::vector<PageDocument>& documents = source->documents;
    // --title, else Markdown's, else the document's first line of words, else the file's name.
    std::string title = asked_title.value_or(authoring::glyphs_of(source->title));
    if (title.empty()) title = web::first_line_of_words(documents.front().text);
    if (title.empty()) title = input.filename().string();

    std::optional<web::MarkdownView> view;
    if (source->html) view.emplace(source->html->tree, source->html->places);
    std::vector<std::string> pages;
    try {
        const render::ConsoleFont font = render::read_console_font(font_file);
        const std::size_t count = documents.size();
        // The pages beside a volume's, by the names the closing lines give them.
        const auto page_of = [&](std::size_t number) {
            return count == 1 || number < 1 || number > count ? std::string() : reading.split->name(number, count);
        };
        for (std::size_t index = 0; index < count; ++index) {
            const std::string part = count == 1 ? "" : ", part " + std::to_string(index + 1) + " of " + std::to_string(count);
            const std::vector<uint8_t> block = image::make_block(documents[index].text, viewer_area::block_address());
            pages.push_back(web::page_html({
                .title = title + part,
                .block = block,
                .font = font,
                .previous_page = page_of(index),
                .next_page = page_of(index + 2),
                .view_html = view ? view->html(documents[index].source_lines) : "",
            }));
        }
    } catch (const render::FontError& error) {
        return cli::report(font_file, error.what());
    } catch (const web::PageError& error) {
        return cli::report(font_file, error.what());
    }

    std::vector<std::span<const uint8_t>> bytes;
    for (const std::string& page : pages) bytes.emplace_back(reinterpret_cast<const uint8_t*>(page.data()), page.size());
    return cli::write_volumes(input, output, bytes, [](std::span<const uint8_t> page) {
        return std::vector<uint8_t>(page.begin(), page.end());
    });
}

int run(const cli::ParsedOptions& arguments) {
    const fs::path input = arguments.only_operand("no input file", "more than one input file");
    if (web::assets::viewer_module().empty()) {
        std::cerr << "selfdoc web: this selfdoc was built without the viewer for the browser: configure\n"
                     "its build with -DSELFDOC_WEB=ON, which needs clang, lld and binaryen\n";
        return cli::exit_refused;
    }
    const auto output = arguments.value("output");
    const auto font = arguments.value("font");
    const auto title = arguments.value("title");
    const fs::path page = output ? fs::path(*output) : fs::path(input).replace_extension(".html");
    cli::ReadingOptions reading = cli::reading_options(arguments, input);
    if (arguments.has(cli::split_option.long_name)) reading.split = cli::volume_split(page);
    return make_page(input, reading, page, font ? fs::path(*font) : render::default_font_file(),
                     title);
}

}  // namespace

const cli::Subcommand web_command = {
    .name = "web",
    .summary = "make one HTML page that runs a document's viewer in the browser",
    .usage = "Usage: selfdoc web FILE.TXT|FILE.md|FILE.EXE [-o OUT.HTML] [--font FONT] [--title TEXT]\n",
    .help = help,
    .options = web_options,
    .run = run,
};
