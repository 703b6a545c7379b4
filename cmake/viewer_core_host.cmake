# SPDX-License-Identifier: MIT
# The viewer core built for the host, for tests and the debugger. Its static
# state is gathered into one section, viewer_state, so that the host runner can
# put every item back to its stored value before each run, as a fresh DOS load
# does; its document_block is the simulated PC's pc_document_block.
add_library(viewer_core_host_objects OBJECT ${VIEWER_CORE_SOURCES})
target_compile_options(viewer_core_host_objects PRIVATE
  -fno-exceptions -fno-rtti -fno-threadsafe-statics -fdata-sections -fno-zero-initialized-in-bss)
# AddressSanitizer pads globals with red zones of its own, which would come
# into the state section and be copied back with it.
if(SELFDOC_SANITIZE)
  target_compile_options(viewer_core_host_objects PRIVATE --param=asan-globals=0)
endif()
option(SELFDOC_COVERAGE "count the lines and branches the viewer core's host build runs, with gcov" OFF)
if(SELFDOC_COVERAGE)
  target_compile_options(viewer_core_host_objects PRIVATE --coverage)
endif()

set(VIEWER_CORE_HOST_OBJECT ${CMAKE_BINARY_DIR}/viewer_core_host.o)
add_custom_command(
  OUTPUT ${VIEWER_CORE_HOST_OBJECT}
  COMMAND ld -r -T ${CMAKE_SOURCE_DIR}/cmake/viewer_state.ld -o ${VIEWER_CORE_HOST_OBJECT}.tmp
          $<TARGET_OBJECTS:viewer_core_host_objects>
  COMMAND objcopy --redefine-sym document_block=pc_document_block
          ${VIEWER_CORE_HOST_OBJECT}.tmp ${VIEWER_CORE_HOST_OBJECT}
  DEPENDS viewer_core_host_objects $<TARGET_OBJECTS:viewer_core_host_objects> ${CMAKE_SOURCE_DIR}/cmake/viewer_state.ld
  COMMAND_EXPAND_LISTS
  VERBATIM)
set_source_files_properties(${VIEWER_CORE_HOST_OBJECT} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
add_library(viewer_core_host STATIC ${VIEWER_CORE_HOST_OBJECT})
set_target_properties(viewer_core_host PROPERTIES LINKER_LANGUAGE CXX)
if(SELFDOC_COVERAGE)
  target_link_options(viewer_core_host INTERFACE --coverage)
endif()
