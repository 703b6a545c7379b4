// SPDX-License-Identifier: MIT
// The deepest stack of this build's DOS viewer, computed from its linked code:
// the entry stub's near call into viewer_start, and everything below it.
#pragma once

#include "tests/figures/linked_viewer.h"
#include "tests/figures/stack_bound.h"

#include <filesystem>

namespace viewer_stack {

// The linked viewer of this build (viewer.elf), whose bytes are viewer_area's.
std::filesystem::path viewer_elf();

stack_bound::Bound deepest_stack(const linked_viewer::Listing& listing);

}  // namespace viewer_stack
