# SPDX-License-Identifier: MIT
# GCC 12, optimising, warns inside libstdc++ of what these files never do,
# on the copy that a std::string or a vector makes when it is joined, moved,
# grown or inserted into: -Wrestrict (a string literal joined to a temporary,
# "(" + hex(...), a copy it takes to overlap), -Warray-bounds,
# -Wstringop-overflow and -Wstringop-overread (bounds past the object, or
# past half the address space). Silencing one brings out the next on the same
# copy, and the host's precompiled headers, which let it inline more, bring
# out more of them. They are that compiler's known false positives; the code
# is the plain way to say it, so the four are silenced for these files and
# this compiler only.
if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
        AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
  return()
endif()

set(string_copy_false_positives
  authoring/document_encoding.cpp
  authoring/document_lint.cpp
  cli/markdown_options.cpp
  emulator/emulated_pc.cpp
  emulator/memory_guard.cpp
  host/file_io.cpp
  image/document_text.cpp
  image/image_builder.cpp
  markdown/html_blocks.cpp
  markdown/html_rendering.cpp
  markdown/markdown_reader.cpp
  markdown/parser_hazards.cpp
  markdown/screen_layout.cpp
  markdown/section_links.cpp
  markdown/table_layout.cpp
  packaging/bash_completion.cpp
  platform/pc/key_script.cpp
  render/console_font.cpp
  text/transliteration.cpp
  web/browser_keys.cpp
  web/markdown_view.cpp
  web/web_page.cpp)
if(BUILD_TESTING)
  list(APPEND string_copy_false_positives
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
foreach(warning -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  silence(${warning} ${string_copy_false_positives})
endforeach()
