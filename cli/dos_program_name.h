// SPDX-License-Identifier: MIT
// A DOS program's file name: DOS runs a program by an 8.3 name, which it
// shows in capitals.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The program's name for a document's stem, as DOS would keep it: in
// capitals, cut to eight characters, with the extension .EXE.
std::string dos_program_name(std::string_view document_stem);

// Whether DOS could run a program under this file name: a base of one to
// eight characters and an extension of at most three, of characters DOS takes
// (services/dos_names.h), and no device's name, which DOS would open instead.
bool is_dos_file_name(std::string_view name);

}  // namespace cli
