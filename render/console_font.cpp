// SPDX-License-Identifier: MIT
#include "render/console_font.h"

#include "image/little_endian.h"
#include "text/cp437.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include <zlib.h>

namespace render {
namespace {

constexpr int glyph_count = 256;

namespace psf1 {
constexpr uint8_t magic[] = {0x36, 0x04};
constexpr std::size_t header_size = 4;
constexpr uint8_t mode_512 = 0x01;
constexpr uint8_t mode_has_table = 0x02;
constexpr uint8_t mode_has_sequences = 0x04;
constexpr uint16_t sequence_start = 0xFFFE;
constexpr uint16_t glyph_end = 0xFFFF;
constexpr int width = 8;
}  // namespace psf1

namespace psf2 {
constexpr uint8_t magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::size_t header_size = 32;
constexpr uint32_t flag_has_table = 0x01;
constexpr uint8_t sequence_start = 0xFE;
constexpr uint8_t glyph_end = 0xFF;
}  // namespace psf2

// Large enough for any console font; a larger figure is a damaged header.
constexpr uint32_t largest_side = 64;
constexpr uint32_t most_glyphs = 65536;
// The largest console fonts hold under 100 KB; a file that expands past this
// is refused as it is read, before a small file can take gigabytes.
constexpr std::size_t largest_font_bytes = 1 << 20;

bool starts_with(std::span<const uint8_t> bytes, std::span<const uint8_t> magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// A font's glyphs as it stores them, and the characters each one shows.
struct StoredFont {
    int width = 0;
    int height = 0;
    std::size_t glyph_bytes = 0;
    std::span<const uint8_t> bitmaps;                 // glyph_count * glyph_bytes
    std::multimap<char32_t, std::size_t> characters;  // empty: no Unicode table
    std::size_t count() const { return bitmaps.size() / glyph_bytes; }
};

void need(std::span<const uint8_t> bytes, std::size_t size, const char* what) {
    if (bytes.size() < size) throw FontError(std::string("the file ends inside its ") + what);
}

StoredFont read_psf1(std::span<const uint8_t> bytes) {
    need(bytes, psf1::header_size, "header");
    const uint8_t mode = bytes[2];
    StoredFont font;
    font.width = psf1::width;
    font.height = bytes[3];
    font.glyph_bytes = font.height;
    if (font.height == 0 || font.height > static_cast<int>(largest_side)) throw FontError("a PSF1 font of height " + std::to_string(font.height));
    const std::size_t count = mode & psf1::mode_512 ? 512 : 256;
    need(bytes, psf1::header_size + count * font.glyph_bytes, "glyphs");
    font.bitmaps = bytes.subspan(psf1::header_size, count * font.glyph_bytes);
    if (!(mode & (psf1::mode_has_table | psf1::mode_has_sequences))) return font;

    std::size_t at = psf1::header_size + count * font.glyph_bytes;
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        bool in_sequence = false;
        for (;;) {
            need(bytes, at + 2, "Unicode table");
            const uint16_t value = little_endian::word(bytes, at);
            at += 2;
            if (value == psf1::glyph_end) break;
            if (value == psf1::sequence_start) in_sequence = true;
            else if (!in_sequence) font.characters.emplace(value, glyph);
        }
    }
    return font;
}

// One UTF-8 character at bytes[at], moving at past it.
char32_t utf8_character(std::span<const uint8_t> bytes, std::size_t& at) {
    const uint8_t lead = bytes[at++];
    const int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) throw FontError("the Unicode table holds a stray UTF-8 continuation byte");
    char32_t value = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        need(bytes, at + 1, "Unicode table");
        if ((bytes[at] & 0xC0) != 0x80) throw FontError("the Unicode table holds a broken UTF-8 character");
        value = value << 6 | (bytes[at++] & 0x3F);
    }
    return value;
}

StoredFont read_psf2(std::span<const uint8_t> bytes) {
    need(bytes, psf2::header_size, "header");
    const uint32_t header_size = little_endian::dword(bytes, 8);
    const uint32_t flags = little_endian::dword(bytes, 12);
    const uint32_t count = little_endian::dword(bytes, 16);
    const uint32_t glyph_bytes = little_endian::dword(bytes, 20);
    const uint32_t height = little_endian::dword(bytes, 24);
    const uint32_t width = little_endian::dword(bytes, 28);
    if (width == 0 || height == 0 || width > largest_side || height > largest_side)
        throw FontError("a PSF2 font of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    if (glyph_bytes != height * ((width + 7) / 8))
        throw FontError("the header gives " + std::to_string(glyph_bytes) + " bytes a glyph for " +
                        std::to_string(width) + "x" + std::to_string(height) + " pixels");
    if (count == 0 || count > most_glyphs) throw FontError("the header gives " + std::to_string(count) + " glyphs");
    if (header_size < psf2::header_size) throw FontError("the header is too short");
    need(bytes, std::size_t{header_size} + std::size_t{count} * glyph_bytes, "glyphs");

    StoredFont font;
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.glyph_bytes = glyph_bytes;
    font.bitmaps = bytes.subspan(header_size, std::size_t{count} * glyph_bytes);
    if (!(flags & psf2::flag_has_table)) return font;

    std::size_t at = header_size + std::size_t{count} * glyph_bytes;
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        bool in_sequence = false;
        for (;;) {
            need(bytes, at + 1, "Unicode table");
            if (bytes[at] == psf2::glyph_end) {
                ++at;
                break;
            }
            if (bytes[at] == psf2::sequence_start) {
                in_sequence = true;
                ++at;
                continue;
            }
            const char32_t character = utf8_character(bytes, at);
            if (!in_sequence) font.characters.emplace(character, glyph);
        }
    }
    return font;
}

// The stored glyph that shows a code page 437 byte, if the font has one.
std::optional<std::size_t> glyph_for(const StoredFont& font, uint8_t byte) {
    if (font.characters.empty()) {
        if (byte < font.count()) return byte;
        return std::nullopt;
    }
    const auto found = font.characters.find(text::cp437_glyph(byte));
    if (found == font.characters.end()) return std::nullopt;
    return found->second;
}

struct GzipFile {
    void operator()(gzFile file) const { gzclose(file); }
};

}  // namespace

ConsoleFont::ConsoleFont(int width, int height, std::array<std::optional<std::vector<uint8_t>>, 256> glyphs)
    : width_(width), height_(height), glyphs_(std::move(glyphs)) {}

ConsoleFont parse_console_font(std::span<const uint8_t> psf) {
    StoredFont font;
    if (starts_with(psf, psf1::magic)) font = read_psf1(psf);
    else if (starts_with(psf, psf2::magic)) font = read_psf2(psf);
    else throw FontError("not a PSF console font");

    std::array<std::optional<std::vector<uint8_t>>, glyph_count> glyphs;
    for (int byte = 0; byte < glyph_count; ++byte) {
        const auto glyph = glyph_for(font, static_cast<uint8_t>(byte));
        if (!glyph) continue;
        const auto bitmap = font.bitmaps.subspan(*glyph * font.glyph_bytes, font.glyph_bytes);
        glyphs[byte].emplace(bitmap.begin(), bitmap.end());
    }
    return ConsoleFont(font.width, font.height, std::move(glyphs));
}

ConsoleFont read_console_font(const std::filesystem::path& file) {
    // zlib reads a file that is not gzip'ed as it stands.
    const std::unique_ptr<gzFile_s, GzipFile> in(gzopen(file.c_str(), "rb"));
    if (!in) throw FontError("cannot open: " + std::string(std::strerror(errno)));
    std::vector<uint8_t> bytes;
    uint8_t buffer[16384];
    // What the file is, once zlib has looked at its start: said with a fault.
    const auto kind = [&] { return gzdirect(in.get()) ? "a plain file" : "a gzip'ed file"; };
    for (;;) {
        const int got = gzread(in.get(), buffer, sizeof buffer);
        if (got < 0) {
            int code = 0;
            const char* message = gzerror(in.get(), &code);
            throw FontError("cannot read: " + std::string(code == Z_ERRNO ? std::strerror(errno) : message));
        }
        if (got == 0) break;
        if (static_cast<std::size_t>(got) > largest_font_bytes - bytes.size())
            throw FontError(std::string(kind()) + (gzdirect(in.get()) ? " of" : " that holds") + " more than " +
                            std::to_string(largest_font_bytes) + " bytes: no console font is that large");
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    try {
        return parse_console_font(bytes);
    } catch (const FontError& error) {
        throw FontError(std::string(error.what()) + " (" + kind() + ")");
    }
}

std::filesystem::path default_font_file() { return CONSOLE_FONT_FILE; }

std::string byte_runs(std::span<const uint8_t> bytes) {
    constexpr char digits[] = "0123456789ABCDEF";
    const auto hex = [&](uint8_t byte) { return std::string{'0', 'x', digits[byte >> 4], digits[byte & 0xF]}; };
    std::string text;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t last = i;
        while (last + 1 < bytes.size() && bytes[last + 1] == bytes[last] + 1) ++last;
        if (!text.empty()) text += ", ";
        text += hex(bytes[i]);
        if (last > i) text += "-" + hex(bytes[last]);
        i = last + 1;
    }
    return text;
}

}  // namespace render
