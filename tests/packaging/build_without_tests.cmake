# Configures, builds and installs selfdoc with BUILD_TESTING off, GoogleTest
# made unfindable, then checks that the install holds what a user needs.
file(REMOVE_RECURSE ${WORK})
set(build ${WORK}/build)
set(stage ${WORK}/stage)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${output}")
  endif()
endfunction()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
run(${CMAKE_COMMAND} -S ${SOURCE_TREE} -B ${build} -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    -DCMAKE_INSTALL_PREFIX=/usr)
run(${CMAKE_COMMAND} --build ${build} -j${cores})
run(${CMAKE_COMMAND} -E env DESTDIR=${stage} ${CMAKE_COMMAND} --install ${build})

foreach(installed
    usr/bin/selfdoc
    usr/share/man/man1/selfdoc.1
    usr/share/bash-completion/completions/selfdoc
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
file(REMOVE_RECURSE ${WORK})
