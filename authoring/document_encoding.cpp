#include "authoring/document_encoding.h"

#include "text/character_names.h"
#include "text/cp437.h"
#include "text/transliteration.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

namespace authoring {
namespace {

constexpr uint8_t first_printable = 0x20;
constexpr char32_t first_non_ascii = 0x80;
constexpr char32_t replacement_character = U'\uFFFD';
constexpr uint8_t byte_order_mark[] = {0xEF, 0xBB, 0xBF};

bool opens_with_byte_order_mark(std::span<const uint8_t> file) {
    return file.size() >= 3 && std::equal(std::begin(byte_order_mark), std::end(byte_order_mark), file.begin());
}

// Where the file first breaks UTF-8, how often, and how many characters beyond
// ASCII it holds.
struct Utf8Survey {
    std::optional<std::size_t> first_fault;
    std::size_t faults = 0;
    std::size_t beyond_ascii = 0;
};

Utf8Survey survey(std::span<const uint8_t> file) {
    Utf8Survey found;
    for (std::size_t at = 0; at < file.size();) {
        const auto decoded = text::decode_utf8(file.subspan(at));
        if (!decoded) {
            if (!found.first_fault) found.first_fault = at;
            ++found.faults;
            ++at;
            continue;
        }
        if (decoded->length > 1) ++found.beyond_ascii;
        at += decoded->length;
    }
    return found;
}

std::string byte_text(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

std::string quoted_glyphs(std::string_view bytes) {
    return bytes.empty() ? "left out" : "written as '" + glyphs_of(bytes) + "'";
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
        if (character == U'\n') {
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

    int line() const { return line_; }
    int column() const { return column_; }

private:
    SourceText& source_;
    int line_ = 1;
    int column_ = 1;
};

namespace {

void read_cp437(std::span<const uint8_t> file, SourceTextBuilder& reader) {
    for (const uint8_t byte : file) {
        const char32_t shown = byte < first_printable ? char32_t{byte} : text::cp437_glyph(byte);
        reader.put(shown, std::string_view(reinterpret_cast<const char*>(&byte), 1));
    }
}

// The stand-ins used, each reported once at its first place with the count of all.
struct Transliterated {
    std::size_t diagnostic;  // its warning in the source's diagnostics
    int count;
    std::string bytes;
};

void read_utf8(std::span<const uint8_t> file, const ReadingOptions& options, SourceText& source, SourceTextBuilder& reader) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* composition = unorm2_getNFCInstance(&status);
    std::map<char32_t, Transliterated> transliterated;

    for (std::size_t at = 0; at < file.size();) {
        const auto decoded = text::decode_utf8(file.subspan(at));
        if (!decoded) {
            reader.report(Severity::error, "", "byte " + byte_text(file[at]) + " is not valid UTF-8");
            reader.put(replacement_character, "");
            ++at;
            continue;
        }
        at += decoded->length;
        char32_t character = decoded->character;
        const int line = reader.line(), column = reader.column();
        // An accent written as a mark of its own joins its letter, as the editor shows them.
        std::u32string marks;
        while (U_SUCCESS(status) && at < file.size()) {
            const auto next = text::decode_utf8(file.subspan(at));
            if (!next || u_getCombiningClass(static_cast<UChar32>(next->character)) == 0) break;
            const UChar32 joined = unorm2_composePair(composition, static_cast<UChar32>(character),
                                                      static_cast<UChar32>(next->character));
            if (joined < 0) break;
            character = static_cast<char32_t>(joined);
            marks.push_back(next->character);
            at += next->length;
        }

        const auto byte = text::cp437_byte(character);
        const bool printable = byte && (*byte >= first_printable || character < first_non_ascii);
        const auto stand_in = printable ? std::nullopt : text::transliteration(character);
        std::string bytes;
        if (printable) {
            bytes.push_back(static_cast<char>(*byte));
        } else if (options.transliterate && stand_in) {
            bytes = *stand_in;
            auto [entry, fresh] = transliterated.try_emplace(character, Transliterated{source.diagnostics.size(), 0, bytes});
            if (fresh)
                source.diagnostics.push_back({Severity::warning, line, column, "transliterated",
                                              text::character_name(character) + " has no code page 437 glyph", {}});
            ++entry->second.count;
        } else {
            std::string message = text::character_name(character);
            message += byte ? " is the glyph of control byte " + byte_text(*byte) + ", which a document cannot hold"
                            : " has no code page 437 glyph";
            if (stand_in) message += " (--transliterate: " + quoted_glyphs(*stand_in) + ")";
            source.diagnostics.push_back({Severity::error, line, column, "", message, {}});
        }
        reader.put(character, bytes);
        for (const char32_t mark : marks) reader.put(mark, "");
    }

    for (const auto& [character, use] : transliterated) {
        std::string& message = source.diagnostics[use.diagnostic].message;
        message += "; " + quoted_glyphs(use.bytes);
        if (use.count > 1) message += " (" + std::to_string(use.count) + " times)";
    }
}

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
    SourceTextBuilder reader(source);
    const bool marked = opens_with_byte_order_mark(file);
    Encoding encoding = options.encoding;
    if (encoding == Encoding::automatic) {
        const Utf8Survey found = survey(file);
        if (marked || (!found.first_fault && found.beyond_ascii > 0)) {
            encoding = Encoding::utf8;
        } else {
            encoding = Encoding::cp437;
            // Code page 437 text forms a UTF-8 sequence now and then; more of them
            // than bytes that break UTF-8 means a UTF-8 file with a stray byte.
            if (found.beyond_ascii > found.faults) {
                read_cp437(file.first(*found.first_fault), reader);
                reader.report(Severity::warning, "encoding",
                              "byte " + byte_text(file[*found.first_fault]) +
                                  " is not UTF-8, so the file is read as code page 437 and its UTF-8 "
                                  "characters show as two or three glyphs each (--encoding utf-8 reports "
                                  "every such byte, --encoding cp437 says this is meant)");
                file = file.subspan(*found.first_fault);
            }
        }
    }
    source.encoding = encoding;
    if (encoding == Encoding::utf8) {
        read_utf8(marked ? file.subspan(3) : file, options, source, reader);
    } else {
        read_cp437(file, reader);
    }
    return source;
}

std::string glyphs_of(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) text::append_utf8(text, text::cp437_glyph(static_cast<uint8_t>(byte)));
    return text;
}

}  // namespace authoring
