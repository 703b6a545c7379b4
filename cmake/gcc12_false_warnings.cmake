# SPDX-License-Identifier: MIT
# GCC 12 (and the GCCs before it), optimising, warns inside libstdc++ of what
# the host code never does, on the copy that a std::string or a vector makes
# when it is joined, moved, grown or inserted into: -Wrestrict (a string
# literal joined to a temporary, "(" + hex(...), a copy it takes to overlap),
# -Warray-bounds, -Wstringop-overflow and -Wstringop-overread (bounds past the
# object, or past half the address space). Silencing one brings out the next
# on the same copy, and where they show depends on what GCC inlines: the
# precompiled headers, a new call or another build type move them to files
# that never changed. They are that compiler's known false positives, so the
# four are off for it in every target of the host code, added from where this
# file is included on; the viewer core, which has no standard library, and
# every other compiler keep them. What that costs: GCC 12 no longer tells of a
# true overflow of a host array at compile time; the sanitizer build still
# finds one at run time, wherever the tests reach.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(
    $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict> $<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds>
    $<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-overflow> $<$<COMPILE_LANGUAGE:CXX>:-Wno-stringop-overread>)
endif()
