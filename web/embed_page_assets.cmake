# SPDX-License-Identifier: MIT
# Turns the browser's viewer module and the page's template and scripts into
# web_page_assets.cpp for the host tools, and prints the module's size.
function(bytes_of file variable)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  set(${variable} "${bytes}" PARENT_SCOPE)
  set(${variable}_size ${size} PARENT_SCOPE)
endfunction()

# The template's style comments and indentation are left out of the page.
file(READ ${TEMPLATE} template_text)
string(REGEX REPLACE "/\\*[^*]*\\*/\n?" "" template_text "${template_text}")
string(REGEX REPLACE "\n[ \t]+" "\n" template_text "${template_text}")
set(stripped_template ${OUTPUT}.template)
file(WRITE ${stripped_template} "${template_text}")
bytes_of(${stripped_template} template)
file(REMOVE ${stripped_template})
# The script files, one after the other (SCRIPTS lists them apart by "|").
string(REPLACE "|" ";" script_files "${SCRIPTS}")
set(joined ${OUTPUT}.script)
file(WRITE ${joined} "")
# Lines that are only a comment, and the indentation, are left out of the
# page: the scripts keep no string or template that runs over a line.
foreach(script_file ${script_files})
  file(READ ${script_file} text)
  string(REGEX REPLACE "\n[ \t]+" "\n" text "\n${text}")
  string(REGEX REPLACE "\n//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  file(APPEND ${joined} "${text}")
endforeach()
bytes_of(${joined} script)
file(REMOVE ${joined})
# A build without SELFDOC_WEB has no module, and selfdoc web says so.
if(MODULE)
  bytes_of(${MODULE} module)
  message(STATUS "viewer module for the browser: ${module_size} bytes")
  set(module_array "const uint8_t module_bytes[${module_size}] = {${module}};")
  set(module_span module_bytes)
else()
  set(module_array "")
  set(module_span "{}")
endif()

file(WRITE ${OUTPUT}.new
"// Generated from the browser's viewer module and the page's sources; do not edit.
#include \"web/web_page_assets.h\"
namespace web::assets {
namespace {
${module_array}
const uint8_t template_text[${template_size}] = {${template}};
const uint8_t script_text[${script_size}] = {${script}};
std::string_view text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}
std::span<const uint8_t> viewer_module() { return ${module_span}; }
std::string_view page_template() { return text(template_text); }
std::string_view page_script() { return text(script_text); }
}  // namespace web::assets
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
