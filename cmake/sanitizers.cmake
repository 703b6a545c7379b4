# SPDX-License-Identifier: MIT
# The host code under AddressSanitizer and UndefinedBehaviorSanitizer, for the
# test command's second build. The DOS viewer sets its own flags and links
# through a command of its own, so it is never instrumented: its viewer area,
# and with it every .EXE, comes out as in the plain build.
option(SELFDOC_SANITIZE "build the host code with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SELFDOC_SANITIZE)
  set(SELFDOC_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${SELFDOC_SANITIZER_FLAGS}>")
  add_link_options(${SELFDOC_SANITIZER_FLAGS})
  # Every program carries the sanitizers' default options.
  add_library(sanitizer_options OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_options.cpp)
  link_libraries(sanitizer_options)
endif()
