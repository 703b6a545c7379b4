#include "cli/dos_program_name.h"

#include <algorithm>

namespace cli {
namespace {

constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;
// Besides letters, digits and the bytes from 0x80 up, DOS takes these in a name.
constexpr std::string_view name_punctuation = "!#$%&'()-@^_`{}~";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_name_character(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || byte >= 0x80 ||
           name_punctuation.find(c) != std::string_view::npos;
}

bool is_name_part(std::string_view part, std::size_t longest) {
    return part.size() <= longest && std::ranges::all_of(part, is_name_character);
}

}  // namespace

std::string dos_program_name(std::string_view document_stem) {
    std::string name;
    std::ranges::transform(document_stem.substr(0, base_length), std::back_inserter(name), upper);
    return name + ".EXE";
}

bool is_dos_file_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    return !base.empty() && is_name_part(base, base_length) && is_name_part(extension, extension_length);
}

}  // namespace cli
