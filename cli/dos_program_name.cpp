// SPDX-License-Identifier: MIT
#include "cli/dos_program_name.h"

#include "services/ascii.h"
#include "services/dos_names.h"

#include <algorithm>

namespace cli {

std::string dos_program_name(std::string_view document_stem) {
    std::string name;
    std::ranges::transform(document_stem.substr(0, pc::base_length), std::back_inserter(name), ascii::upper);
    return name + ".EXE";
}

bool is_dos_file_name(std::string_view name) {
    const char* const begin = name.data();
    const char* const end = begin + name.size();
    pc::NameEnd last;
    return pc::read_name_end(begin, end, last) && !last.is_device && pc::fits_short_name(begin, end);
}

}  // namespace cli
