// SPDX-License-Identifier: MIT-0
#include "services/dos_names.h"

namespace pc {
namespace {

constexpr char refused_characters[] = "\"*+,/:;<=>?[\\]|";  // the wildcards among them
constexpr uint8_t last_refused_byte = 0x20;  // the control bytes and the space

struct DeviceName {
    const char* base;
    Device device;
};

constexpr DeviceName devices[] = {
    {"LPT1", Device::printer_1}, {"LPT2", Device::printer_2}, {"LPT3", Device::printer_3},
    {"PRN", Device::printer_1},  {"NUL", Device::null},       {"CON", Device::console},
    {"AUX", Device::serial},     {"COM1", Device::serial},    {"COM2", Device::serial},
    {"COM3", Device::serial},    {"COM4", Device::serial},
};

// Appends at most limit characters from begin up to end, in capitals.
void append_upper(ShortName& name, const char* begin, const char* end, size_t limit) {
    for (size_t taken = 0; begin != end && taken < limit; ++begin, ++taken) name.text[name.length++] = ascii::upper(*begin);
}

// The device whose name is the short name's base, if any.
const DeviceName* device_named(const ShortName& name) {
    size_t base = 0;
    while (base < name.length && name.text[base] != '.') ++base;
    for (const DeviceName& device : devices) {
        size_t i = 0;
        while (i < base && device.base[i] == name.text[i]) ++i;
        if (i == base && device.base[i] == '\0') return &device;
    }
    return nullptr;
}

// The dot in a component, or end when it has none.
const char* dot_in(const char* begin, const char* end) {
    while (begin != end && *begin != '.') ++begin;
    return begin;
}

}  // namespace

bool is_name_character(char c) {
    if (static_cast<unsigned char>(c) <= last_refused_byte) return false;
    for (const char* refused = refused_characters; *refused; ++refused) {
        if (c == *refused) return false;
    }
    return true;
}

bool read_short_name(const char* begin, const char* end, ShortName& name) {
    const char* dot = nullptr;
    for (const char* c = begin; c != end; ++c) {
        if (*c != '.') {
            if (!is_name_character(*c)) return false;
        } else if (dot) {
            return false;
        } else {
            dot = c;
        }
    }
    const char* const base_end = dot ? dot : end;
    if (base_end == begin) return false;
    name.length = 0;
    append_upper(name, begin, base_end, base_length);
    if (dot && dot + 1 != end) {
        name.text[name.length++] = '.';
        append_upper(name, dot + 1, end, extension_length);
    }
    name.text[name.length] = '\0';
    return true;
}

bool fits_short_name(const char* begin, const char* end) {
    const char* const dot = dot_in(begin, end);
    const size_t extension = dot == end ? 0 : static_cast<size_t>(end - dot - 1);
    return static_cast<size_t>(dot - begin) <= base_length && extension <= extension_length;
}

bool read_name_end(const char* begin, const char* end, NameEnd& last) {
    const bool colon = begin != end && end[-1] == ':';
    if (colon) --end;
    if (!read_short_name(begin, end, last.file)) return false;
    const DeviceName* device = device_named(last.file);
    last.is_device = device != nullptr;
    if (device) last.device = device->device;
    return device || !colon;
}

}  // namespace pc
