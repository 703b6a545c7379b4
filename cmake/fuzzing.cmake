# SPDX-License-Identifier: MIT
# The fuzz build: clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer on the host parsers of outside input. It builds
# those parsers and their fuzz targets only, since the DOS viewer needs GNU as.
option(SELFDOC_FUZZ "build only the fuzz targets, with clang's libFuzzer (CMAKE_CXX_COMPILER=clang++)" OFF)
if(SELFDOC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz build needs clang++ (-DCMAKE_CXX_COMPILER=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  if(SELFDOC_SANITIZE)
    message(FATAL_ERROR "the fuzz build brings its own sanitizers: leave SELFDOC_SANITIZE off")
  endif()
  set(SELFDOC_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SELFDOC_FUZZ_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
