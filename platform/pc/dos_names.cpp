#include "platform/pc/dos_names.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pc {
namespace {

constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;
constexpr std::string_view refused_characters = "\"*+,:;<=>?[]| ";

constexpr std::array<std::pair<std::string_view, Device>, 11> devices{{
    {"LPT1", Device::printer_1},
    {"LPT2", Device::printer_2},
    {"LPT3", Device::printer_3},
    {"PRN", Device::printer_1},
    {"NUL", Device::null},
    {"CON", Device::console},
    {"AUX", Device::serial},
    {"COM1", Device::serial},
    {"COM2", Device::serial},
    {"COM3", Device::serial},
    {"COM4", Device::serial},
}};

bool is_separator(char c) { return c == '\\' || c == '/'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct ShortName {
    std::string base;
    std::string extension;
    std::string host_name() const { return extension.empty() ? base : base + '.' + extension; }
};

// One component as DOS keeps it: upper case, the base cut to 8 characters and
// the extension to 3. "." and ".." fail here, as an empty base.
std::optional<ShortName> short_name(std::string_view component) {
    const bool refused = std::ranges::any_of(component, [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || refused_characters.find(c) != std::string_view::npos;
    });
    if (refused || std::ranges::count(component, '.') > 1) return std::nullopt;
    const std::size_t dot = component.find('.');
    const std::string_view base = component.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
    if (base.empty()) return std::nullopt;
    ShortName name;
    std::ranges::transform(base.substr(0, base_length), std::back_inserter(name.base), upper);
    std::ranges::transform(extension.substr(0, extension_length), std::back_inserter(name.extension), upper);
    return name;
}

std::optional<Device> device_named(std::string_view base) {
    const auto found = std::ranges::find(devices, base, &std::pair<std::string_view, Device>::first);
    if (found == devices.end()) return std::nullopt;
    return found->second;
}

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto separator = std::ranges::find_if(path, is_separator);
        parts.emplace_back(path.begin(), separator);
        if (separator == path.end()) return parts;
        path = std::string_view(separator + 1, path.end());
    }
}

}  // namespace

std::optional<DosName> read_dos_name(std::string_view name) {
    if (name.size() >= 2 && is_letter(name[0]) && name[1] == ':') name.remove_prefix(2);
    if (!name.empty() && is_separator(name.front())) name.remove_prefix(1);

    std::vector<std::string_view> parts = components(name);
    std::string_view last = parts.back();
    parts.pop_back();

    DosName result;
    for (const std::string_view folder : parts) {
        const std::optional<ShortName> folder_name = short_name(folder);
        if (!folder_name) return std::nullopt;
        result.folders.push_back(folder_name->host_name());
    }

    const bool colon = last.ends_with(':');
    if (colon) last.remove_suffix(1);
    const std::optional<ShortName> last_name = short_name(last);
    if (!last_name) return std::nullopt;
    if (const std::optional<Device> device = device_named(last_name->base)) {
        result.last = *device;
    } else if (colon) {
        return std::nullopt;
    } else {
        result.last = last_name->host_name();
    }
    return result;
}

}  // namespace pc
