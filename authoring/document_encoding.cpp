// SPDX-License-Identifier: MIT
#include "authoring/document_encoding.h"

#include "services/ascii.h"
#include "text/character_names.h"
#include "text/cp437.h"
#include "text/graphemes.h"
#include "text/latin_words.h"
#include "text/transliteration.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include <unicode/uchar.h>

namespace authoring {
namespace {

constexpr char32_t first_non_ascii = 0x80;
constexpr char32_t line_feed = U'\n';
constexpr char32_t end_of_file_mark = 0x1A;  // the builder drops one behind the text
constexpr char32_t replacement_character = U'\uFFFD';
constexpr uint8_t line_feed_byte = 0x0A;
// Code page 437's line drawing, shades and blocks, 0xB0 to 0xDF, hold every
// lead byte of a two-byte UTF-8 sequence and the last quarter of the
// continuation bytes: "─┤" (C4 B4) is valid UTF-8 by chance.
constexpr uint8_t first_line_drawing = 0xB0;
constexpr uint8_t last_line_drawing = 0xDF;

bool opens_with(std::span<const uint8_t> file, std::span<const uint8_t> mark) {
    return file.size() >= mark.size() && std::ranges::equal(file.first(mark.size()), mark);
}

// The encodings a file may be in that no document is read in.
struct WideEncoding {
    std::string_view name;         // as iconv takes it
    std::string_view description;  // for the message
    std::array<uint8_t, 4> mark;
    std::size_t mark_length;
};

constexpr WideEncoding wide_encodings[] = {
    {"UTF-32LE", "UTF-32, little-endian", {0xFF, 0xFE, 0x00, 0x00}, 4},
    {"UTF-32BE", "UTF-32, big-endian", {0x00, 0x00, 0xFE, 0xFF}, 4},
    {"UTF-16LE", "UTF-16, little-endian", {0xFF, 0xFE}, 2},
    {"UTF-16BE", "UTF-16, big-endian", {0xFE, 0xFF}, 2},
};
constexpr std::size_t utf16_little_endian = 2;
constexpr std::size_t utf16_big_endian = 3;
constexpr std::size_t fewest_utf16_characters = 8;  // without a byte-order mark

// A byte of an ASCII character in UTF-16: printable, or a line end or a tab.
bool is_ascii_text(uint8_t byte) {
    return (byte >= ascii::first_printable && byte < first_non_ascii) || ascii::is_space(static_cast<char>(byte));
}

// A file in UTF-16 or UTF-32: by its byte-order mark, or, for UTF-16 without
// one, by its ASCII characters, each a byte of text and a zero on the same side.
const WideEncoding* wide_encoding(std::span<const uint8_t> file) {
    for (const WideEncoding& encoding : wide_encodings) {
        if (opens_with(file, std::span(encoding.mark).first(encoding.mark_length))) return &encoding;
    }
    const std::size_t pairs = file.size() / 2;
    std::size_t ascii[2] = {0, 0};  // characters with their zero byte second (little-endian) or first
    std::size_t zeros[2] = {0, 0};  // zero bytes at even and at odd places
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const uint8_t first = file[2 * pair], second = file[2 * pair + 1];
        ascii[0] += second == 0 && is_ascii_text(first);
        ascii[1] += first == 0 && is_ascii_text(second);
        zeros[0] += first == 0;
        zeros[1] += second == 0;
    }
    // Enough characters to tell, most of them ASCII, and hardly a zero on the other side.
    const auto one_sided = [pairs](std::size_t characters, std::size_t other_zeros) {
        return pairs >= fewest_utf16_characters && characters * 2 >= pairs && other_zeros * 8 < characters;
    };
    if (one_sided(ascii[0], zeros[0])) return &wide_encodings[utf16_little_endian];
    if (one_sided(ascii[1], zeros[1])) return &wide_encodings[utf16_big_endian];
    return nullptr;
}

// A character decoded from the file, and where its bytes lie.
struct DecodedAt {
    std::size_t at;
    std::size_t length;
    char32_t character;
};

// What tells a file read as code page 437 that it holds UTF-8: the first byte
// that breaks UTF-8, and the first UTF-8 character that code page 437 text
// does not form by chance.
struct Utf8Survey {
    std::optional<std::size_t> first_fault;
    std::optional<DecodedAt> first_character;
    std::size_t beyond_ascii = 0;
};

// A letter, a sign or a glyph, from bytes that are not all line drawing.
bool tells_of_utf8(std::span<const uint8_t> bytes, char32_t character) {
    const bool all_line_drawing = std::ranges::all_of(
        bytes, [](uint8_t byte) { return byte >= first_line_drawing && byte <= last_line_drawing; });
    const auto c = static_cast<UChar32>(character);
    return !all_line_drawing && (text::cp437_byte(character) || u_isalpha(c) || u_ispunct(c));
}

Utf8Survey survey(std::span<const uint8_t> file) {
    Utf8Survey found;
    for (std::size_t at = 0; at < file.size();) {
        const auto decoded = text::decode_utf8(file.subspan(at));
        if (!decoded) {
            if (!found.first_fault) found.first_fault = at;
            ++at;
            continue;
        }
        if (decoded->length > 1) {
            ++found.beyond_ascii;
            if (!found.first_character && tells_of_utf8(file.subspan(at, decoded->length), decoded->character))
                found.first_character = DecodedAt{at, decoded->length, decoded->character};
        }
        at += decoded->length;
    }
    return found;
}

std::string byte_text(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

std::string bytes_text(std::span<const uint8_t> bytes) {
    std::string text;
    for (const uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

std::string quoted_glyphs(std::string_view bytes) {
    return bytes.empty() ? "left out" : "written as '" + glyphs_of(bytes) + "'";
}

// The line and column of a byte of a file read as code page 437, where each
// byte is a character.
std::pair<int, int> place_of(std::span<const uint8_t> file, std::size_t at) {
    const auto before = file.first(at);
    const auto line_start = std::find(before.rbegin(), before.rend(), line_feed_byte).base();
    return {1 + static_cast<int>(std::ranges::count(before, line_feed_byte)),
            1 + static_cast<int>(before.end() - line_start)};
}

// UTF-8 letters beside bytes that are no UTF-8, in a file read as code page
// 437: said at the first letter, with the first such byte as its note.
void warn_of_mixed_encodings(std::span<const uint8_t> file, const Utf8Survey& found, SourceText& source) {
    const DecodedAt& letter = *found.first_character;
    const auto bytes = file.subspan(letter.at, letter.length);
    std::string character;
    text::append_utf8(character, letter.character);
    const auto [line, column] = place_of(file, letter.at);
    const auto [fault_line, fault_column] = place_of(file, *found.first_fault);
    source.diagnostics.push_back(
        {Severity::warning, line, column, "encoding",
         "'" + character + "' is UTF-8 (" + bytes_text(bytes) +
             "), but the file holds bytes that are not, so it is read as code page 437 and this shows as '" +
             glyphs_of(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) + "'",
         {{Severity::note, fault_line, fault_column, "",
           "byte " + byte_text(file[*found.first_fault]) +
               " is not UTF-8; --encoding utf-8 reads the file as UTF-8 and reports each such byte, "
               "--encoding cp437 says code page 437 is meant",
           {}}}});
}

}  // namespace

// Builds a SourceText one character at a time, keeping its lines and columns.
class SourceTextBuilder {
public:
    explicit SourceTextBuilder(SourceText& source) : source_(source) {
        source_.line_starts_.push_back(0);
        source_.text_line_starts_.push_back(0);
    }

    // A character of the file and the text bytes it gives.
    void put(char32_t character, std::string_view bytes) {
        source_.characters_.push_back(character);
        for (const char byte : bytes) {
            source_.text.push_back(static_cast<uint8_t>(byte));
            source_.byte_columns_.push_back(static_cast<uint32_t>(column_));
        }
        if (character == line_feed) {
            ++line_;
            column_ = 1;
            source_.line_starts_.push_back(source_.characters_.size());
            source_.text_line_starts_.push_back(source_.text.size());
        } else {
            ++column_;
        }
    }

    void report(Severity severity, std::string kind, std::string message) {
        source_.diagnostics.push_back({severity, line_, column_, std::move(kind), std::move(message), {}});
    }

    // How many of the file's characters are in: the index of the next one.
    std::size_t characters_put() const { return source_.characters_.size(); }
    bool ends_in_space() const { return !source_.text.empty() && source_.text.back() == ' '; }

private:
    SourceText& source_;
    int line_ = 1;
    int column_ = 1;
};

namespace {

// The file's characters: code page 437 bytes as their glyphs (the control
// bytes as themselves), or UTF-8 decoded, each byte that is no UTF-8 kept.
struct Characters {
    std::u32string characters;
    std::vector<std::optional<uint8_t>> faults;  // for each character: the byte that is no UTF-8
};

Characters cp437_characters(std::span<const uint8_t> file) {
    Characters read;
    for (const uint8_t byte : file)
        read.characters.push_back(byte < ascii::first_printable ? char32_t{byte} : text::cp437_glyph(byte));
    read.faults.resize(read.characters.size());
    return read;
}

Characters utf8_characters(std::span<const uint8_t> file) {
    Characters read;
    for (std::size_t at = 0; at < file.size();) {
        const auto decoded = text::decode_utf8(file.subspan(at));
        read.characters.push_back(decoded ? decoded->character : replacement_character);
        read.faults.push_back(decoded ? std::nullopt : std::optional<uint8_t>(file[at]));
        at += decoded ? decoded->length : 1;
    }
    return read;
}

// The byte a character shows as: its glyph, or ASCII, controls included,
// which the builder's own check reports.
std::optional<uint8_t> shown_byte(char32_t character) {
    const auto byte = text::cp437_byte(character);
    if (byte && (*byte >= ascii::first_printable || character < first_non_ascii)) return byte;
    return std::nullopt;
}

// A grapheme without a glyph, said once with its count (stand-ins) or at each
// place (errors).
struct Use {
    std::string stand_in;                // code page 437
    std::optional<std::size_t> warning;  // its diagnostic, when stood in for
    int count = 0;
};

// The characters read into the text, one grapheme at a time.
class Reading {
public:
    Reading(const Characters& read, bool in_graphemes, const ReadingOptions& options, SourceText& source,
            SourceTextBuilder& builder)
        : characters_(read.characters),
          faults_(read.faults),
          options_(options),
          source_(source),
          builder_(builder),
          ends_(in_graphemes && !is_ascii(characters_) ? text::grapheme_ends(characters_)
                                                        : every_character(characters_.size())),
          latin_words_(options.latin_words ? *options.latin_words : own_latin_words_) {}

    void run() {
        for (std::size_t index = 0; index < ends_.size();) index = read_from(index);
        finish();
    }

private:
    // ASCII needs no break rules: each character stands alone (CR LF too, read as two).
    static bool is_ascii(std::u32string_view characters) {
        return std::ranges::all_of(characters, [](char32_t character) { return character < first_non_ascii; });
    }
    static std::vector<std::size_t> every_character(std::size_t count) {
        std::vector<std::size_t> ends(count);
        for (std::size_t end = 0; end < count; ++end) ends[end] = end + 1;
        return ends;
    }

    std::size_t start_of(std::size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }
    std::u32string_view span(std::size_t first, std::size_t last) const {  // the graphemes first to last - 1
        return std::u32string_view(characters_).substr(start_of(first), ends_[last - 1] - start_of(first));
    }
    std::u32string_view grapheme(std::size_t index) const { return span(index, index + 1); }
    bool faulty(std::size_t index) const {
        return std::any_of(faults_.begin() + static_cast<std::ptrdiff_t>(start_of(index)),
                           faults_.begin() + static_cast<std::ptrdiff_t>(ends_[index]),
                           [](const auto& fault) { return fault.has_value(); });
    }
    bool letter(std::size_t index) const { return !faulty(index) && text::is_letter(grapheme(index)); }
    bool has_glyph(std::size_t index) const {
        const auto composed = text::composed_character(grapheme(index));
        return composed && shown_byte(*composed);
    }

    // A control character that gives way to a stand-in: not a line end or a
    // tab (the builder says to use spaces), nor the end-of-file mark it drops.
    bool gives_way(char32_t character) const {
        if (!(options_.transliterate || options_.controls_give_way) || !text::is_stray_control(character)) return false;
        return character != end_of_file_mark || builder_.characters_put() + 1 < characters_.size();
    }

    // The file's character before the one at index, and the one at index; a
    // line feed past either end of the file.
    char32_t before(std::size_t index) const { return index > 0 ? characters_[index - 1] : line_feed; }
    char32_t character_at(std::size_t index) const { return index < characters_.size() ? characters_[index] : line_feed; }

    // Reads the grapheme at index, or the run of letters that starts there;
    // gives the index after them.
    std::size_t read_from(std::size_t index) {
        const std::u32string_view shown = grapheme(index);
        if (shown.size() == 1 && shown.front() < first_non_ascii && !gives_way(shown.front())) {
            const auto byte = static_cast<char>(shown.front());
            builder_.put(shown.front(), std::string_view(&byte, 1));
        } else if (faulty(index)) {
            // A byte that is no UTF-8 ends what it stood in.
            for (std::size_t at = start_of(index); at < ends_[index]; ++at) {
                if (const auto fault = faults_[at]) {
                    builder_.report(Severity::error, "", "byte " + byte_text(*fault) + " is not valid UTF-8");
                    builder_.put(replacement_character, "");
                } else {
                    put_grapheme(std::u32string_view(characters_).substr(at, 1));
                }
            }
        } else if (letter(index)) {
            return read_letters(index);
        } else {
            put_grapheme(shown);
        }
        return index + 1;
    }

    void put_grapheme(std::u32string_view shown) {
        const auto composed = text::composed_character(shown);
        if (composed && gives_way(*composed)) return put_control(*composed);
        if (const auto byte = composed ? shown_byte(*composed) : std::nullopt) {
            builder_.put(*composed, std::string_view(reinterpret_cast<const char*>(&*byte), 1));
            for (const char32_t mark : shown.substr(1)) builder_.put(mark, "");
        } else if (!composed && std::ranges::all_of(shown, [](char32_t c) { return shown_byte(c).has_value(); })) {
            for (const char32_t character : shown) {  // CR LF
                const auto each = static_cast<char>(*shown_byte(character));
                builder_.put(character, std::string_view(&each, 1));
            }
        } else {
            no_glyph(shown, [&] { return text::stand_in(shown); });
        }
    }

    // Letters that share a reading: a run of them, written in Latin letters
    // together, unless each one has its glyph.
    std::size_t read_letters(std::size_t index) {
        std::size_t end = index;
        while (end < ends_.size() && letter(end)) ++end;
        bool all_glyphs = true;
        for (std::size_t at = index; at < end; ++at) all_glyphs = all_glyphs && has_glyph(at);
        if (all_glyphs || !options_.transliterate) {
            for (std::size_t at = index; at < end; ++at) {
                if (has_glyph(at)) put_grapheme(grapheme(at));
                else no_glyph(grapheme(at), [&] { return latin_words_.word(grapheme(at)); });
            }
            return end;
        }
        // Each word belongs to the column of its first character.
        const std::u32string_view run = span(index, end);
        std::vector<text::LatinWord> words = latin_words_.of(run);
        if (!words.empty() && !builder_.ends_in_space() && text::spaced_apart(before(start_of(index)), run.front()))
            words.front().latin.insert(0, " ");
        if (!words.empty() && text::spaced_apart(grapheme(end - 1).front(), character_at(start_of(end))))
            words.back().latin += ' ';
        auto word = words.begin();
        std::size_t in_run = 0;
        for (std::size_t at = index; at < end; ++at) {
            if (!has_glyph(at)) said(grapheme(at), [&] { return latin_words_.word(grapheme(at)); });
            for (const char32_t character : grapheme(at)) {
                const bool starts_word = word != words.end() && word->start == in_run++;
                builder_.put(character, starts_word ? std::string_view(word->latin) : std::string_view());
                if (starts_word) ++word;
            }
        }
        return end;
    }

    // A grapheme without a glyph: its stand-in, or an error at its place.
    // Full-width punctuation is set apart from the words beside it, as a
    // Latin text sets its own.
    template <typename StandIn>
    void no_glyph(std::u32string_view shown, StandIn stand_in) {
        const Use& use = said(shown, stand_in);
        std::string bytes = options_.transliterate ? use.stand_in : "";
        const std::size_t index = builder_.characters_put();
        if (!bytes.empty() && bytes.front() != ' ' && !builder_.ends_in_space() &&
            text::spaced_apart(before(index), shown.front()))
            bytes.insert(0, " ");
        if (!bytes.empty() && bytes.back() != ' ' && text::spaced_apart(shown.front(), character_at(index + shown.size())))
            bytes += ' ';
        builder_.put(shown.front(), bytes);
        for (const char32_t character : shown.substr(1)) builder_.put(character, "");
    }

    // The grapheme's use counted: a warning at its first place when it is
    // stood in for, else an error at each.
    template <typename StandIn>
    const Use& said(std::u32string_view shown, StandIn stand_in) {
        return said(shown, stand_in, options_.transliterate);
    }
    template <typename StandIn>
    const Use& said(std::u32string_view shown, StandIn stand_in, bool stood_in) {
        auto [entry, fresh] = uses_.try_emplace(std::u32string(shown));
        Use& use = entry->second;
        if (fresh) use.stand_in = stand_in();
        ++use.count;
        if (stood_in) {
            if (!use.warning) {
                use.warning = source_.diagnostics.size();
                builder_.report(Severity::warning, "transliterated", description(shown));
            }
        } else {
            if (!first_error_) first_error_ = source_.diagnostics.size();
            builder_.report(Severity::error, "",
                            description(shown) + " (--transliterate: " + quoted_glyphs(use.stand_in) + ")");
        }
        return use;
    }

    // A control character: the first of a run of them is a space between
    // two words, so that they do not run together; anything else is
    // nothing. (A line break would give the text a line the file lacks.)
    void put_control(char32_t character) {
        said(std::u32string_view(&character, 1), [] { return std::string(); }, true);
        builder_.put(character, opens_spaced_run() ? " " : "");
    }

    bool opens_spaced_run() const {
        const std::size_t index = builder_.characters_put();
        if (text::is_stray_control(before(index))) return false;  // not the first of its run
        std::size_t end = index + 1;
        while (end < characters_.size() && text::is_stray_control(characters_[end])) ++end;
        return text::spaced_between(before(index), character_at(end));
    }

    static std::string description(std::u32string_view shown) {
        const auto composed = text::composed_character(shown);
        if (!composed) return text::grapheme_name(shown) + " has no code page 437 glyph";
        const std::string name = text::character_name(*composed);
        if (text::is_control(*composed)) return name + " is a control character";
        if (const auto byte = text::cp437_byte(*composed))
            return name + " is the glyph of control byte " + byte_text(*byte) + ", which a document cannot hold";
        return name + " has no code page 437 glyph";
    }

    // The stand-ins' warnings completed with what was written and how often;
    // the first error with how many characters lack a glyph.
    void finish() {
        for (const auto& [shown, use] : uses_) {
            if (!use.warning) continue;
            std::string& message = source_.diagnostics[*use.warning].message;
            const bool control = shown.size() == 1 && text::is_stray_control(shown.front());
            message += "; " + (control ? "written as a space between words, else left out"
                                       : quoted_glyphs(use.stand_in));
            if (use.count > 1) message += " (" + std::to_string(use.count) + " times)";
        }
        if (!first_error_) return;
        int errors = 0;
        for (const auto& [shown, use] : uses_) errors += use.count;
        if (errors < 2) return;
        const std::string characters =
            uses_.size() == 1 ? "1 character" : std::to_string(uses_.size()) + " different characters";
        source_.diagnostics[*first_error_].notes.push_back(
            {Severity::note, 0, 0, "",
             characters + " without a code page 437 glyph, " + std::to_string(errors) +
                 " times in all; --transliterate writes a readable stand-in for each",
             {}});
    }

    const std::u32string& characters_;
    const std::vector<std::optional<uint8_t>>& faults_;
    const ReadingOptions& options_;
    SourceText& source_;
    SourceTextBuilder& builder_;
    std::vector<std::size_t> ends_;
    std::map<std::u32string, Use> uses_;
    text::LatinWords own_latin_words_;
    text::LatinWords& latin_words_;
    std::optional<std::size_t> first_error_;
};

}  // namespace

std::optional<Encoding> encoding_named(std::string_view name) {
    if (name == "cp437") return Encoding::cp437;
    if (name == "utf-8" || name == "utf8") return Encoding::utf8;
    if (name == "auto") return Encoding::automatic;
    return std::nullopt;
}

std::u32string_view SourceText::line(int line) const {
    const std::size_t start = line_starts_.at(static_cast<std::size_t>(line - 1));
    std::size_t end = static_cast<std::size_t>(line) < line_starts_.size()
                          ? line_starts_[static_cast<std::size_t>(line)] - 1  // before its LF
                          : characters_.size();
    if (end > start && characters_[end - 1] == U'\r') --end;
    return std::u32string_view(characters_).substr(start, end - start);
}

int SourceText::column(int line, int byte_column) const {
    const auto index = static_cast<std::size_t>(line - 1);
    const std::size_t start = text_line_starts_.at(index);
    const std::size_t end = index + 1 < text_line_starts_.size() ? text_line_starts_[index + 1] : text.size();
    const std::size_t at = start + static_cast<std::size_t>(byte_column - 1);
    if (at < end) return static_cast<int>(byte_columns_[at]);
    const int after_last = end > start ? static_cast<int>(byte_columns_[end - 1]) + 1 : 1;
    return after_last + static_cast<int>(at - end);
}

SourceText read_document(std::span<const uint8_t> file, const ReadingOptions& options) {
    SourceText source;
    SourceTextBuilder builder(source);
    if (const WideEncoding* wide = wide_encoding(file)) {
        source.refused = true;
        if (options.encoding != Encoding::automatic) source.encoding = options.encoding;
        source.diagnostics.push_back(
            {Severity::error, 0, 0, "",
             "the file is " + std::string(wide->description) +
                 ", which selfdoc does not read: convert it to UTF-8 first (iconv -f " + std::string(wide->name) +
                 " -t UTF-8 FILE > NEW)",
             {}});
        return source;
    }
    const std::span<const uint8_t> unmarked = text::without_byte_order_mark(file);
    const bool marked = unmarked.size() < file.size();
    Encoding encoding = options.encoding;
    std::optional<Utf8Survey> mixed;
    if (encoding == Encoding::automatic) {
        const Utf8Survey found = survey(file);
        if (marked || (!found.first_fault && found.beyond_ascii > 0)) {
            encoding = Encoding::utf8;
        } else {
            encoding = Encoding::cp437;
            if (found.first_fault && found.first_character) mixed = found;
        }
    }
    source.encoding = encoding;
    const bool utf8 = encoding == Encoding::utf8;
    const Characters characters =
        utf8 ? utf8_characters(unmarked) : cp437_characters(file);
    Reading(characters, utf8, options, source, builder).run();
    if (mixed) warn_of_mixed_encodings(file, *mixed, source);
    return source;
}

std::string glyphs_of(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) text::append_utf8(text, text::cp437_glyph(static_cast<uint8_t>(byte)));
    return text;
}

}  // namespace authoring
