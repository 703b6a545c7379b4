# SPDX-License-Identifier: MIT
# Turns the linked viewer into viewer_area.cpp for the host tools and prints the
# viewer area's figures: code bytes, data bytes and the document block's address.
execute_process(COMMAND nm ${VIEWER_ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(name viewer_code_end document_block)
  if(NOT symbols MATCHES "([0-9a-fA-F]+) [A-Za-z] ${name}\n")
    message(FATAL_ERROR "viewer.elf defines no ${name}")
  endif()
  math(EXPR ${name} "0x${CMAKE_MATCH_1}")
endforeach()

file(READ ${VIEWER_BIN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
math(EXPR expected "${document_block} - 0x023D")
if(NOT size EQUAL expected)
  message(FATAL_ERROR "viewer.bin holds ${size} bytes, the block address says ${expected}")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")

math(EXPR code_bytes "${viewer_code_end} - 0x023D")
math(EXPR data_bytes "${document_block} - ${viewer_code_end}")
math(EXPR block_hex "${document_block}" OUTPUT_FORMAT HEXADECIMAL)
message(STATUS "viewer area: ${code_bytes} code bytes, ${data_bytes} data bytes, ${size} in all; document block at ${block_hex}")

file(WRITE ${OUTPUT}.new
"// Generated from the linked viewer; do not edit.
#include \"image/viewer_area.h\"
namespace viewer_area {
namespace {
const uint8_t area[${size}] = {${bytes}};
}
std::span<const uint8_t> bytes() { return area; }
uint16_t code_end() { return ${viewer_code_end}; }
uint16_t block_address() { return ${document_block}; }
}  // namespace viewer_area
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
