# SPDX-License-Identifier: MIT
# GCC 12 at -O3 (the Release build) warns inside libstdc++ of what these
# files never do: -Wrestrict on a string literal joined to a temporary
# std::string ("(" + hex(...)), a copy it takes to overlap, and on a vector
# grown by insert -Warray-bounds and, that one silenced, -Wstringop-overread
# on the same copy. They are that compiler's known false positives; the code
# is the plain way to say it, so the warnings are silenced for these files
# and this compiler only.
if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
        AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
  return()
endif()

set(restrict_false_positives
  authoring/document_encoding.cpp
  authoring/document_lint.cpp
  emulator/emulated_pc.cpp
  emulator/memory_guard.cpp
  host/file_io.cpp
  markdown/html_blocks.cpp
  markdown/html_rendering.cpp
  markdown/markdown_reader.cpp
  markdown/screen_layout.cpp
  markdown/section_links.cpp
  markdown/table_layout.cpp
  packaging/bash_completion.cpp
  render/console_font.cpp
  text/transliteration.cpp
  web/browser_keys.cpp
  web/web_page.cpp)
set(vector_insert_false_positives
  image/image_builder.cpp)
if(BUILD_TESTING)
  list(APPEND restrict_false_positives
    tests/authoring/text_volumes_test.cpp
    tests/cli/convert_command_test.cpp
    tests/markdown/generated_markdown_test.cpp
    tests/random/case_file.cpp)
endif()

# Each file's property is set in the folder whose targets compile it; a file
# moved elsewhere stops the configure here, so that the list follows it.
function(silence warning)
  foreach(file ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${file})
      message(FATAL_ERROR "cmake/gcc12_false_warnings.cmake names ${file}, which is gone: name it where it went")
    endif()
    get_filename_component(folder ${file} DIRECTORY)
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/${file} DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}
                 APPEND PROPERTY COMPILE_OPTIONS ${warning})
  endforeach()
endfunction()
silence(-Wno-restrict ${restrict_false_positives})
silence(-Wno-array-bounds ${vector_insert_false_positives})
silence(-Wno-stringop-overread ${vector_insert_false_positives})
