# What a sysop's install holds besides the program, and the Debian package
# made from it (cpack -G DEB in the build folder).
include(GNUInstallDirs)

install(FILES ${CMAKE_SOURCE_DIR}/docs/peltrano.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The sysop's guide in README.md, and the documentation of the files
# (error-log.md: every error and location number of PELTRANO.ERR).
file(GLOB peltrano_docs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${peltrano_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/examples/nightly.sh DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME peltrano)
set(CPACK_PACKAGE_VENDOR "Peltrano")
set(CPACK_PACKAGE_CONTACT "Peltrano maintainers <maintainers@peltrano.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "message statistics of monitored callers for the sysop of a PCBoard BBS")
set(CPACK_PACKAGE_DESCRIPTION
    "Peltrano reads PCBoard's PCBOARD.DAT and the caller log it names, counts the
messages that each monitored caller left in each conference since a start
date, and writes a plain-text report. It runs unattended from cron or the
BBS's event batch, or as an 80 x 25 text menu in a terminal.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the program links (libncursesw6,
# libtinfo6, libstdc++6, libc6) with their versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lp prints the list of names from the menu.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, cron")
include(CPack)
