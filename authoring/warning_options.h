// SPDX-License-Identifier: MIT
// Which warnings are said and which count as errors: -Werror, -Werror=NAME,
// -Wno-NAME and -WNAME, as compilers take them.
#pragma once

#include "authoring/diagnostic.h"

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace authoring {

struct WarningKind {
    std::string_view name;
    std::string_view catches;  // for the help text
    bool said_unasked = true;  // false: only -WNAME asks for it
};

// Every kind of warning, in the order the help lists them.
std::span<const WarningKind> warning_kinds();

class WarningOptions {
public:
    // Takes the text of one -W option after the "W"; tells what is wrong with it, if anything.
    std::optional<std::string> take(std::string_view option);

    // The diagnostic as the options make it: nothing for a warning that is off,
    // an error for one that is to count as one. Errors and notes pass unchanged.
    std::optional<Diagnostic> apply(Diagnostic diagnostic) const;

private:
    bool all_errors_ = false;
    std::set<std::string, std::less<>> off_;
    std::set<std::string, std::less<>> asked_;
    std::set<std::string, std::less<>> errors_;
    std::set<std::string, std::less<>> not_errors_;
};

}  // namespace authoring
