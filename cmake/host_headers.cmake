# SPDX-License-Identifier: MIT
# The standard headers that host code includes most, compiled once and taken
# by every host library and program: the tool builds in a little over half
# the time. GCC takes them only where the flags and macros they were made
# with hold alike; a target with macros of its own (curses' feature macros)
# says so with DISABLE_PRECOMPILE_HEADERS. Each file still includes what it
# uses, so that it builds the same without them.
add_library(host_headers OBJECT ${CMAKE_CURRENT_LIST_DIR}/host_headers.cpp)
target_precompile_headers(host_headers PRIVATE
  <algorithm>
  <array>
  <cstdint>
  <cstdio>
  <cstring>
  <filesystem>
  <iostream>
  <map>
  <memory>
  <optional>
  <span>
  <string>
  <string_view>
  <utility>
  <vector>)

# Every library and program of C++ sources that the folders define.
function(reuse_host_headers)
  foreach(folder ${ARGN})
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(sources ${target} SOURCES)
      if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" AND sources MATCHES "\\.cpp")
        target_precompile_headers(${target} REUSE_FROM host_headers)
      endif()
    endforeach()
  endforeach()
endfunction()
