# SPDX-License-Identifier: MIT
# The Debian package, made by "cpack -G DEB" in a build tree (README.md says
# how): the installed files with the copyright file and the changelog that
# Debian asks for, the binary stripped, and the libraries it links found by
# dpkg-shlibdeps. Only selfdoc dosbox needs DOSBox, Xvfb and xdotool, so they
# are recommended; the default font of view, shot and web is console-data's.
set(SELFDOC_PACKAGE_MAINTAINER "selfdoc maintainers <maintainers@users.noreply.c-seed-899eb15e.example>"
    CACHE STRING "the Debian package's maintainer, as Name <address>")

# The licence texts as the copyright file holds them: each line indented by
# a space, an empty line written as " .".
function(copyright_text licence variable)
  file(READ ${CMAKE_SOURCE_DIR}/LICENSES/${licence} text)
  string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" text "${text}")   # the title and the copyright line
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
copyright_text(MIT.txt EXPAT_TEXT)
copyright_text(MIT-0.txt MIT_0_TEXT)
configure_file(copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)

# The changelog's newest entry names the version being packaged.
file(STRINGS changelog newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^selfdoc \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog's newest entry is not for version ${PROJECT_VERSION}: "
                      "write one above it, as the others are written")
endif()

# The manual page and the changelog compressed as Debian keeps them, with no
# name or time in the gzip header, so that two builds give the same bytes.
set(CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${MANUAL_PAGE}.gz
  COMMAND gzip -9 -n -k -f ${MANUAL_PAGE}
  DEPENDS ${MANUAL_PAGE}
  VERBATIM)
add_custom_command(
  OUTPUT ${CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog
  COMMAND gzip -9 -n -f ${CMAKE_CURRENT_BINARY_DIR}/changelog
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/changelog
  VERBATIM)
add_custom_target(compressed_documents ALL DEPENDS ${MANUAL_PAGE}.gz ${CHANGELOG_GZ})

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME selfdoc)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME selfdoc)
set(CPACK_PACKAGE_VENDOR "The selfdoc authors")
set(CPACK_PACKAGE_CONTACT ${SELFDOC_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-displaying MS-DOS programs made from text documents")
set(CPACK_PACKAGE_DESCRIPTION
"selfdoc turns a text document, with a small tilde markup for colours and
jump targets, or a Markdown file, into one small MS-DOS program that shows
the document on the 80x25 colour text screen. It checks a document as a
compiler does, shows a program in the terminal on an emulated PC, draws its
screens as pictures, gives its document back, makes one HTML page that runs
the same viewer in a browser, and runs a program under DOSBox.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS console-data)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dosbox, xvfb, xdotool")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
