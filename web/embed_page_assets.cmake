# Turns the browser's viewer module and the page's template and script into
# web_page_assets.cpp for the host tools, and prints the module's size.
function(bytes_of file variable)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  set(${variable} "${bytes}" PARENT_SCOPE)
  set(${variable}_size ${size} PARENT_SCOPE)
endfunction()

bytes_of(${MODULE} module)
bytes_of(${TEMPLATE} template)
bytes_of(${SCRIPT} script)
message(STATUS "viewer module for the browser: ${module_size} bytes")

file(WRITE ${OUTPUT}.new
"// Generated from the browser's viewer module and the page's sources; do not edit.
#include \"web/web_page_assets.h\"
namespace web::assets {
namespace {
const uint8_t module_bytes[${module_size}] = {${module}};
const uint8_t template_text[${template_size}] = {${template}};
const uint8_t script_text[${script_size}] = {${script}};
std::string_view text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}
std::span<const uint8_t> viewer_module() { return module_bytes; }
std::string_view page_template() { return text(template_text); }
std::string_view page_script() { return text(script_text); }
}  // namespace web::assets
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
