// SPDX-License-Identifier: MIT
#include "tests/browser/browser_page.h"

#include "host/file_descriptor.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "web/browser_keys.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace browser_test {
namespace {

// Long enough for a browser's start on a busy machine, and for each page of a
// batch; a driver that stays silent longer has hung.
constexpr int answer_timeout_ms = 60000;
constexpr int page_timeout_ms = 5000;

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

pc::ScreenSnapshot screen_of(const nlohmann::json& screen) {
    pc::ScreenSnapshot snapshot;
    const std::string hex = screen.at("cells").get<std::string>();
    if (hex.size() != snapshot.cells.size() * 4) throw std::runtime_error("the page's screen is not 4000 bytes");
    const auto byte_at = [&](std::size_t i) { return static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16)); };
    for (std::size_t i = 0; i < snapshot.cells.size(); ++i) snapshot.cells[i] = {byte_at(2 * i), byte_at(2 * i + 1)};
    snapshot.cursor = {screen.at("cursor").at(0).get<uint8_t>(), screen.at("cursor").at(1).get<uint8_t>()};
    return snapshot;
}

}  // namespace

BrowserPages::BrowserPages(Engine engine) : engine_(engine) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
    channel_ = ends[0];
    try {
        driver_.emplace(std::vector<std::string>{"node", PAGE_DRIVER, engine == Engine::firefox ? "firefox" : "chromium"},
                        dosbox::Launch{.environment = {}, .output = log_folder_.path() / "driver.log", .passed_descriptor = ends[1]});
    } catch (...) {
        close(ends[0]);
        close(ends[1]);
        throw;
    }
    close(ends[1]);
}

BrowserPages::~BrowserPages() {
    // The driver closes its browser and ends when its channel closes.
    close(channel_);
    if (driver_) driver_->wait_for_exit(std::chrono::seconds(10));
}

nlohmann::json BrowserPages::ask(const nlohmann::json& request, int pages) {
    const std::string line = request.dump() + '\n';
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = host::retried([&] { return send(channel_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL); });
        if (n <= 0) throw std::runtime_error("the page driver has gone: " + contents(log_folder_.path() / "driver.log"));
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    while (answer.empty() || answer.back() != '\n') {
        pollfd ready{channel_, POLLIN, 0};
        if (poll(&ready, 1, answer_timeout_ms + pages * page_timeout_ms) == 0)
            throw std::runtime_error("the page driver gave no answer in time");
        char buffer[65536];
        const ssize_t n = host::retried([&] { return read(channel_, buffer, sizeof buffer); });
        if (n <= 0) throw std::runtime_error("the page driver has gone: " + contents(log_folder_.path() / "driver.log"));
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    nlohmann::json parsed = nlohmann::json::parse(answer);
    if (parsed.contains("error")) throw std::runtime_error("the page driver: " + parsed["error"].get<std::string>());
    return parsed;
}

namespace {

nlohmann::json run_request(const PageToRun& to_run) {
    nlohmann::json request{{"page", to_run.page.string()},
                           {"keys", nlohmann::json::array()},
                           {"restart", to_run.options.restart},
                           {"served", to_run.options.served},
                           {"browserKeys", to_run.options.browser_keys}};
    for (const pc::Key& key : to_run.script.keys()) {
        const std::optional<std::string> name = browser_key_name(key);
        if (!name) {
            throw std::invalid_argument("the page has no browser key for scan code " + std::to_string(key.scan) +
                                        " and character " + std::to_string(key.character));
        }
        request["keys"].push_back(*name);
    }
    if (to_run.options.viewport) request["viewport"] = {to_run.options.viewport->first, to_run.options.viewport->second};
    if (to_run.options.scale > 0) request["scale"] = to_run.options.scale;
    if (to_run.options.touch) request["touch"] = true;
    if (!to_run.options.hash.empty()) request["hash"] = to_run.options.hash;
    if (to_run.options.steps) request["steps"] = *to_run.options.steps;
    if (to_run.options.axe) request["axe"] = true;
    if (to_run.options.clock) request["clock"] = true;
    if (to_run.options.print) request["print"] = true;
    return request;
}

PageRun page_run(const nlohmann::json& answer) {
    PageRun run;
    for (const nlohmann::json& screen : answer.at("waits")) run.waits.push_back(screen_of(screen));
    run.last = screen_of(answer.at("last"));
    run.ended = answer.at("ended").get<bool>();
    run.ended_line = answer.at("endedLine").get<bool>();
    for (const nlohmann::json& download : answer.at("downloads")) {
        run.downloads.push_back({download.at("name").get<std::string>(), download.at("bytes").get<std::vector<uint8_t>>()});
    }
    run.prints = answer.at("prints").get<std::vector<std::string>>();
    run.unprevented = answer.at("unprevented").get<std::vector<std::string>>();
    run.scrolled = answer.at("scrolled").get<bool>();
    run.offsite = answer.at("offsite").get<std::vector<std::string>>();
    run.shown_size = {answer.at("shownSize").at(0).get<double>(), answer.at("shownSize").at(1).get<double>()};
    run.shown_box = answer.at("shownBox").get<std::array<double, 4>>();
    run.text_box = answer.at("textBox").get<std::array<double, 4>>();
    run.window = {answer.at("window").at(0).get<double>(), answer.at("window").at(1).get<double>()};
    run.scrollable = answer.at("scrollable").get<bool>();
    run.texts = answer.at("texts").get<std::vector<std::vector<std::string>>>();
    run.said = answer.at("said").get<std::vector<std::string>>();
    run.keys_shown = answer.at("keysShown").get<bool>();
    run.cues = answer.at("cues").get<std::vector<std::string>>();
    run.hash = answer.at("hash").get<std::string>();
    run.history_grew = answer.at("historyGrew").get<bool>();
    run.violations = answer.at("violations").get<std::vector<std::string>>();
    for (const nlohmann::json& link : answer.at("links")) run.links.push_back({link.at(0), link.at(1)});
    run.url = answer.at("url").get<std::string>();
    run.stage_box = answer.at("stageBox").get<std::array<double, 4>>();
    run.sizes = answer.at("sizes").get<std::vector<std::array<double, 4>>>();
    run.typing_shown = answer.at("typingShown").get<std::vector<bool>>();
    run.found = answer.at("found").get<std::vector<bool>>();
    run.focus = answer.at("focus").get<std::vector<std::string>>();
    run.title = answer.at("title").get<std::string>();
    run.heading = answer.at("heading").get<std::string>();
    run.spoken = answer.at("spoken").get<std::string>();
    run.viewing = answer.at("viewing").get<bool>();
    run.view_text = answer.at("viewText").get<std::string>();
    run.view_html = answer.at("viewHtml").get<std::string>();
    if (const nlohmann::json& printed = answer.at("printed"); !printed.is_null()) {
        run.printed = PageRun::Paper{printed.at("text").get<std::string>(), std::nullopt};
        if (!printed.at("broken").is_null()) run.printed->broken = printed.at("broken").get<std::vector<std::string>>();
    }
    if (answer.contains("restarted")) {
        run.restarted = screen_of(answer.at("restarted"));
        run.ended_line_after_restart = answer.at("endedLineAfter").get<bool>();
    }
    return run;
}

}  // namespace

PageRun BrowserPages::run(const std::filesystem::path& page, const viewer_test::Script& script, const RunOptions& options) {
    return page_run(ask({{"run", run_request({page, script, options})}}));
}

std::vector<PageRun> BrowserPages::runs(std::span<const PageToRun> pages, int at_once) {
    nlohmann::json requests = nlohmann::json::array();
    for (const PageToRun& to_run : pages) requests.push_back(run_request(to_run));
    std::vector<PageRun> runs;
    const nlohmann::json answers = ask({{"runs", {{"runs", requests}, {"atOnce", at_once}}}}, static_cast<int>(pages.size()));
    for (const nlohmann::json& answer : answers.at("answers")) {
        runs.push_back(page_run(answer));
    }
    return runs;
}

std::array<double, 4> BrowserPages::screenshot(const std::filesystem::path& page, const std::filesystem::path& png, int frame,
                                               const ShotOptions& options) {
    nlohmann::json request{
        {"page", page.string()}, {"output", png.string()}, {"frame", frame}, {"scale", options.scale}, {"touch", options.touch}};
    if (options.viewport) request["viewport"] = {options.viewport->first, options.viewport->second};
    if (options.zoom > 0) request["zoom"] = options.zoom;
    return ask({{"screenshot", request}}).at("box").get<std::array<double, 4>>();
}

void BrowserPages::element_shot(const std::filesystem::path& page, std::string_view selector, const std::filesystem::path& png) {
    ask({{"elementShot", {{"page", page.string()}, {"selector", selector}, {"output", png.string()}}}});
}

PageFigures BrowserPages::figures(const std::filesystem::path& page, int presses, int loads) {
    const nlohmann::json answer =
        ask({{"figures", {{"page", page.string()}, {"presses", presses}, {"loads", loads}}}}, 2 * loads + 1);
    return {answer.at("firstScreen").get<double>(), answer.at("phoneFirstScreen").get<double>(),
            answer.at("pageDown").get<double>()};
}

CoreTimes BrowserPages::core_times(const std::filesystem::path& page, const std::filesystem::path& other_module,
                                   std::span<const pc::Key> keys, int rounds) {
    nlohmann::json codes = nlohmann::json::array();
    for (const pc::Key& key : keys) codes.push_back({key.scan, key.character});
    const nlohmann::json answer = ask({{"coreTime",
                                        {{"page", page.string()},
                                         {"modules", {{"other", other_module.string()}}},
                                         {"keys", codes},
                                         {"rounds", rounds}}}});
    return {answer.at("page").get<double>(), answer.at("other").get<double>()};
}

std::optional<std::string> browser_key_name(pc::Key key) {
    for (const web::BrowserKey& named : web::browser_keys()) {
        if (named.key.scan == key.scan && named.key.character == key.character) return named.name;
    }
    // The upper half of code page 437 comes as its character, with no scan code.
    if (key.scan == 0 && key.character > 0x7F) {
        std::string character;
        text::append_utf8(character, text::cp437_glyph(key.character));
        return character;
    }
    return std::nullopt;
}

}  // namespace browser_test
