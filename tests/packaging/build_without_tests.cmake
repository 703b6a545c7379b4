# SPDX-License-Identifier: MIT
# Configures, builds and installs selfdoc as a packager does: a Release build
# with BUILD_TESTING off, GoogleTest made unfindable, every warning an error;
# then checks that the install holds what a user needs and no test program.
# The build takes its jobs from CMAKE_BUILD_PARALLEL_LEVEL (the test command
# sets it from --jobs), one at a time without it, so that it keeps to what
# ctest -j allows. The tree stays for the Debian package's test.
file(REMOVE_RECURSE ${WORK})
set(build ${WORK}/build)
set(stage ${WORK}/stage)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${output}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_TREE} -B ${build} -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DSELFDOC_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr)
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_COMMAND} -E env DESTDIR=${stage} ${CMAKE_COMMAND} --install ${build})

foreach(installed
    usr/bin/selfdoc
    usr/share/man/man1/selfdoc.1.gz
    usr/share/bash-completion/completions/selfdoc
    usr/share/doc/selfdoc/copyright usr/share/doc/selfdoc/changelog.gz
    usr/share/selfdoc/ORVELLO.EXE usr/share/selfdoc/KESTANE.EXE
    usr/share/selfdoc/orvello.txt usr/share/selfdoc/kestane.txt)
  if(NOT EXISTS ${stage}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(GLOB_RECURSE test_programs ${build}/tests/*)
if(test_programs)
  message(FATAL_ERROR "test files built: ${test_programs}")
endif()
run(${stage}/usr/bin/selfdoc --version)
