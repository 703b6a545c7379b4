// SPDX-License-Identifier: MIT
// Key scripts on any text: a script is refused at a place that is really
// the token it names, counted in lines and columns as an editor counts them;
// a script that reads gives the same keys when it is written twice on two
// lines, and its keys written back by their codes read as the same keys.
#include "platform/pc/key_script.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::require;

bool same_keys(const std::vector<pc::Key>& a, const std::vector<pc::Key>& b) {
    return std::ranges::equal(a, b, [](pc::Key x, pc::Key y) { return x.scan == y.scan && x.character == y.character; });
}

void check_refusal(std::string_view script, const pc::KeyScriptError& error) {
    require(error.offset <= script.size() && script.substr(error.offset, error.token.size()) == error.token,
            "a refusal names the token at its offset");
    const std::string_view before = script.substr(0, error.offset);
    const auto line_start = before.rfind('\n');
    require(error.line == 1 + std::ranges::count(before, '\n'), "a refusal's line counts the line ends before it");
    require(error.column == static_cast<int>(error.offset - (line_start == std::string_view::npos ? 0 : line_start + 1)) + 1,
            "a refusal's column counts from its line's start");
}

std::string by_codes(const std::vector<pc::Key>& keys) {
    std::string script;
    for (const pc::Key key : keys) {
        char token[8];
        std::snprintf(token, sizeof token, "%02X:%02X ", key.scan, key.character);
        script += token;
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<pc::Key> keys;
    try {
        keys = pc::parse_key_script(script);
    } catch (const pc::KeyScriptError& error) {
        check_refusal(script, error);
        return 0;
    }
    std::vector<pc::Key> twice = keys;
    twice.insert(twice.end(), keys.begin(), keys.end());
    require(same_keys(pc::parse_key_script(std::string(script) + "\n" + std::string(script)), twice),
            "a script written twice gives its keys twice");
    require(same_keys(pc::parse_key_script(by_codes(keys)), keys), "keys written by their codes read back");
    return 0;
}
