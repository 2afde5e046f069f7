# Installing the program, its manual page and README, and the Debian package
# made from them by CPack (cpack -G DEB in the build folder, or
# scripts/package.sh). The package's dependencies are found by dpkg-shlibdeps
# from what the program links, never listed by hand.
include(GNUInstallDirs)

install(TARGETS quenvaril RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES doc/quenvaril.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(QV_PACKAGE_CONTACT "Quenvaril developers <quenvaril@localhost>"
  CACHE STRING "The Debian package's maintainer")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenvaril)
set(CPACK_PACKAGE_VENDOR Quenvaril)
set(CPACK_PACKAGE_CONTACT "${QV_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-file lister and printer for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "An 80 x 25 text-mode file list with a cursor bar, tagging by keys\n\
and mouse, a text viewer, and printing of the tagged text files with margins,\n\
headers, line numbers and page lengths to a CUPS printer (as the printer stream,\n\
or laid onto PDF pages), a device or a file.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The rendered pages are set in a monospace font that fontconfig finds at run
# time, which no library link shows.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The program goes into the package without its debugging information.
set(CPACK_STRIP_FILES ON)
include(CPack)

if(QV_TESTS)
  # The install into a folder and the package, read back (man -l, dpkg-deb).
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/test_install.sh
    ${CMAKE_BINARY_DIR})
  set_tests_properties(install PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
endif()
