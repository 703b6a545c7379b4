# SPDX-License-Identifier: MIT
# The Debian package of the tree that BuildWithoutTests built: cpack makes it,
# its files are exactly the install's, owned by root, its dependencies named,
# and lintian finds neither an error nor a warning in it. The tree goes when
# the package passes.
set(build ${WORK}/build)

function(run output_variable)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${build}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${output}${errors}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

run(made ${CPACK_PROGRAM} -G DEB)
file(GLOB packages ${build}/selfdoc_${VERSION}_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages named selfdoc_${VERSION}_*.deb:\n${made}")
endif()

# "-rw-r--r-- root/root  3050 2026-12-25 19:53 ./usr/share/..." a line.
run(listing dpkg-deb --contents ${packages})
string(REGEX MATCHALL "[^\n]+" entries "${listing}")
set(files)
foreach(entry ${entries})
  if(NOT entry MATCHES " root/root ")
    message(FATAL_ERROR "not owned by root: ${entry}")
  endif()
  if(NOT entry MATCHES "^d" AND entry MATCHES " \\./([^ ]+)$")
    list(APPEND files ${CMAKE_MATCH_1})
  endif()
endforeach()
list(SORT files)
set(expected
  usr/bin/selfdoc
  usr/share/bash-completion/completions/selfdoc
  usr/share/doc/selfdoc/changelog.gz
  usr/share/doc/selfdoc/copyright
  usr/share/lintian/overrides/selfdoc
  usr/share/man/man1/selfdoc.1.gz
  usr/share/selfdoc/KESTANE.EXE
  usr/share/selfdoc/ORVELLO.EXE
  usr/share/selfdoc/kestane.txt
  usr/share/selfdoc/orvello.txt)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds\n  ${files}\nnot\n  ${expected}")
endif()

# The libraries by the start of their package's name, which carries their version.
run(depends dpkg-deb --field ${packages} Depends)
foreach(dependency "console-data[ ,\n]" libunicorn libncursesw libicu libpng libcmark-gfm libcmark-gfm-extensions)
  if(NOT depends MATCHES "(^|, )${dependency}")
    message(FATAL_ERROR "the package does not depend on ${dependency}: ${depends}")
  endif()
endforeach()
run(recommends dpkg-deb --field ${packages} Recommends)
if(NOT recommends STREQUAL "dosbox, xvfb, xdotool\n")
  message(FATAL_ERROR "the package recommends '${recommends}', not DOSBox, Xvfb and xdotool")
endif()

# Stripped, with a compressed manual page, a changelog and a copyright file:
# lintian says so.
run(verdict lintian --fail-on error,warning ${packages})
file(REMOVE_RECURSE ${WORK})
