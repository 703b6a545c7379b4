// SPDX-License-Identifier: MIT
#include "tests/random/case_file.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace random_case {
namespace {

constexpr std::string_view header =
    "# A random case of selfdoc's tests, replayed by random_case_tests. A line \"skip WHY\"\n"
    "# marks a known fault that the replay then skips.\n";

std::string key_token(pc::Key key) {
    char token[6];
    std::snprintf(token, sizeof token, "%02X:%02X", key.scan, key.character);
    return token;
}

// A fault's text on one line.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    bool done() const { return at_ >= text_.size(); }

    // The next line without its LF.
    std::string line() {
        const std::size_t end = text_.find('\n', at_);
        if (end == std::string::npos) fail("a line has no line end");
        std::string line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++line_number_;
        return line;
    }

    // count raw bytes, then the LF behind them.
    std::string bytes(std::size_t count) {
        if (text_.size() - at_ < count + 1 || text_[at_ + count] != '\n')
            fail("the file ends before the " + std::to_string(count) + " bytes it announces");
        std::string bytes = text_.substr(at_, count);
        at_ += count + 1;
        for (const char c : bytes) line_number_ += c == '\n';
        ++line_number_;
        return bytes;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw CaseFileError("line " + std::to_string(line_number_) + ": " + what);
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
    int line_number_ = 0;
};

uint64_t number(Reader& reader, std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        reader.fail("\"" + std::string(text) + "\" is no number");
    return value;
}

uint8_t hex_byte(std::string_view digits, bool& good) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    good = good && digits.size() == 2 && error == std::errc() && end == digits.data() + digits.size();
    return static_cast<uint8_t>(value);
}

std::vector<pc::Key> keys_of(Reader& reader, const std::string& tokens) {
    std::vector<pc::Key> keys;
    std::istringstream words(tokens);
    for (std::string token; words >> token;) {
        const std::string_view text(token);
        bool good = text.size() == 5 && text[2] == ':';
        pc::Key key;
        if (good) key = {hex_byte(text.substr(0, 2), good), hex_byte(text.substr(3), good)};
        if (!good) reader.fail("\"" + token + "\" is no key (SS:CC, two hex digits each)");
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

std::string case_text(const CaseFile& file) {
    const RandomCase& c = file.random_case;
    std::string text(header);
    text += "seed " + std::to_string(c.seed) + "\n";
    if (!file.fault.empty()) text += "fault " + one_line(file.fault) + "\n";
    if (!file.skip.empty()) text += "skip " + one_line(file.skip) + "\n";
    if (c.refuse_creates) text += "refuse-creates\n";
    text += "keys";
    for (const pc::Key key : c.keys) text += " " + key_token(key);
    text += "\n";
    for (const auto& [name, bytes] : c.files) {
        text += "file " + name + " " + std::to_string(bytes.size()) + "\n";
        text.append(bytes.begin(), bytes.end());
        text += "\n";
    }
    text += "document " + std::to_string(c.document.size()) + "\n" + c.document + "\n";
    return text;
}

CaseFile read_case(const std::string& text) {
    CaseFile file;
    RandomCase& c = file.random_case;
    Reader reader(text);
    bool has_document = false;
    while (!reader.done()) {
        const std::string line = reader.line();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "seed") {
            c.seed = number(reader, rest);
        } else if (word == "fault") {
            file.fault = rest;
        } else if (word == "skip") {
            file.skip = rest;
        } else if (word == "refuse-creates") {
            c.refuse_creates = true;
        } else if (word == "keys") {
            c.keys = keys_of(reader, rest);
        } else if (word == "file") {
            const std::size_t last_space = rest.rfind(' ');
            if (last_space == std::string::npos) reader.fail("\"file\" needs a name and a byte count");
            const std::size_t count = number(reader, std::string_view(rest).substr(last_space + 1));
            const std::string bytes = reader.bytes(count);
            c.files[rest.substr(0, last_space)] = {bytes.begin(), bytes.end()};
        } else if (word == "document") {
            c.document = reader.bytes(number(reader, rest));
            has_document = true;
        } else {
            reader.fail("\"" + word + "\" is no part of a case");
        }
    }
    if (!has_document) reader.fail("the case has no document");
    return file;
}

void write_case_file(const std::filesystem::path& path, const CaseFile& file) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        const std::string text = case_text(file);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush()) throw CaseFileError("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, path);
}

CaseFile read_case_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CaseFileError("cannot read " + path.string());
    try {
        return read_case(std::string(std::istreambuf_iterator<char>(in), {}));
    } catch (const CaseFileError& error) {
        throw CaseFileError(path.string() + ": " + error.what());
    }
}

}  // namespace random_case
