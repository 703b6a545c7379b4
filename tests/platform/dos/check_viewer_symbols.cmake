# SPDX-License-Identifier: MIT
# The viewer's objects, linked together as the viewer is but with their
# symbols left open, leave undefined only document_block, which the image
# builder's layout gives its place.
cmake_minimum_required(VERSION 3.25)
string(REPLACE ":" ";" objects "${VIEWER_OBJECTS}")
set(combined ${CMAKE_CURRENT_BINARY_DIR}/viewer_objects_combined.o)
execute_process(COMMAND ld -m elf_i386 -r -o ${combined} ${objects} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND nm -u ${combined} OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " *U " "" undefined "${undefined}")
string(STRIP "${undefined}" undefined)
if(NOT undefined STREQUAL "document_block")
  message(FATAL_ERROR "the viewer leaves undefined more than document_block:\n${undefined}")
endif()
message(STATUS "viewer area: document_block its one open symbol")
