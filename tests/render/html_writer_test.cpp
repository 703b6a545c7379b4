#include "render/html_writer.h"

#include "tests/render/screens.h"

#include <gtest/gtest.h>

namespace {

using render_test::put;

std::string row_html(const std::string& html, int row) {
    std::size_t at = html.find("<pre class=\"screen\">");
    EXPECT_NE(at, std::string::npos);
    at += std::string_view("<pre class=\"screen\">").size();
    for (int i = 0; i < row; ++i) at = html.find('\n', at) + 1;
    return html.substr(at, html.find('\n', at) - at);
}

TEST(HtmlWriter, RunsOfOneLookShareASpan) {
    pc::ScreenSnapshot screen;
    for (int column = 0; column < 80; ++column) put(screen, 2, column, ' ', 0x1F);
    put(screen, 2, 1, 'H', 0x1E);
    put(screen, 2, 2, 'i', 0x1E);
    put(screen, 2, 3, 0xC4, 0x9E);  // blinks: the background stays blue
    screen.cursor = {24, 79};
    const std::string html = render::screen_html(screen, {.title = "T"});
    EXPECT_EQ(row_html(html, 2), "<span class=\"f" "f b1\"> </span><span class=\"fe b1\">Hi─</span>"
                                 "<span class=\"ff b1\">" + std::string(76, ' ') + "</span>");
    EXPECT_EQ(row_html(html, 24), "<span class=\"f7 b0\">" + std::string(79, ' ') +
                                      "</span><span class=\"f7 b0 cursor\"> </span>");
    EXPECT_EQ(row_html(render::screen_html(screen, {.title = "T", .cursor = false}), 24),
              "<span class=\"f7 b0\">" + std::string(80, ' ') + "</span>");
    EXPECT_NE(row_html(render::screen_html(screen, {.title = "T", .bit7 = render::AttributeBit7::bright_background}), 2)
                  .find("<span class=\"fe b9\">─</span>"),
              std::string::npos);
}

TEST(HtmlWriter, MarkupCharactersAreEscapedInTheTextAndTheTitle) {
    pc::ScreenSnapshot screen;
    const std::string_view text = "a<b>&\"c\"";
    for (std::size_t i = 0; i < text.size(); ++i) put(screen, 0, static_cast<int>(i), static_cast<uint8_t>(text[i]), 0x07);
    const std::string html = render::screen_html(screen, {.title = "<Kestané & co>", .cursor = false});
    EXPECT_NE(html.find("<title>&lt;Kestané &amp; co&gt;</title>"), std::string::npos);
    EXPECT_TRUE(row_html(html, 0).starts_with("<span class=\"f7 b0\">a&lt;b&gt;&amp;&quot;c&quot;  ")) << row_html(html, 0);
}

TEST(HtmlWriter, ItsColoursAreTheVgaPalette) {
    const std::string html = render::screen_html({}, {.title = ""});
    EXPECT_NE(html.find(".f6 { color: #AA5500; }"), std::string::npos);
    EXPECT_NE(html.find(".b9 { background-color: #5555FF; }"), std::string::npos);
    EXPECT_NE(html.find(".ff { color: #FFFFFF; }"), std::string::npos);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
}

}  // namespace
