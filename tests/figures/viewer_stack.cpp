// SPDX-License-Identifier: MIT
#include "tests/figures/viewer_stack.h"

#include "image/viewer_area.h"

namespace viewer_stack {
namespace {
// The entry stub calls the start-up routine with a 16-bit near call.
constexpr unsigned entry_call_bytes = 2;
}  // namespace

std::filesystem::path viewer_elf() { return VIEWER_ELF; }

stack_bound::Bound deepest_stack(const linked_viewer::Listing& listing) {
    return stack_bound::deepest_stack(listing, viewer_area::bytes(), viewer_area::start_address,
                                      {"viewer_start", entry_call_bytes});
}

}  // namespace viewer_stack
