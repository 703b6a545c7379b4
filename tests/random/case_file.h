// SPDX-License-Identifier: MIT
// A random case as a file, to be replayed by a test: a few lines of words,
// with the document's and the files' bytes raw behind a line that counts
// them. Keys are SS:CC, scan and character code in hexadecimal.
//
//   seed 17
//   fault at key wait 3 the host core's screen and the .EXE's differ ...
//   skip the viewer core's ... (a known fault: the replay is skipped)
//   refuse-creates
//   keys 51:00 14:74 1C:0D
//   file OLD.TXT 12
//   <12 bytes>
//   document 345
//   <345 bytes>
#pragma once

#include "tests/random/random_case.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace random_case {

struct CaseFile {
    RandomCase random_case;
    std::string fault;  // how it failed when it was written
    std::string skip;   // why its replay is skipped, if it is
};

struct CaseFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string case_text(const CaseFile& file);
CaseFile read_case(const std::string& text);  // throws CaseFileError

// Written whole or not at all (a temporary file renamed over the name).
void write_case_file(const std::filesystem::path& path, const CaseFile& file);
CaseFile read_case_file(const std::filesystem::path& path);

}  // namespace random_case
