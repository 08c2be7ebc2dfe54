# What a sysop's install holds besides the program, and the Debian package
# made from it (cpack -G DEB in the build folder).
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)

# The manual page and the changelog are installed compressed, as Debian
# wants them: gzip -9n, so that the archive holds no time stamp or name.
set(peltrano_generated ${CMAKE_BINARY_DIR}/generated)
# The pages name the version the package has.
foreach(page peltrano.1 peltrano-nodes.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/${page})
  file(READ ${CMAKE_SOURCE_DIR}/docs/${page} peltrano_manual)
  string(REPLACE "\"Peltrano\" \"User Commands\"" "\"Peltrano ${PROJECT_VERSION}\" \"User Commands\""
         peltrano_manual "${peltrano_manual}")
  file(CONFIGURE OUTPUT ${peltrano_generated}/${page} CONTENT "${peltrano_manual}" @ONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${peltrano_generated}/changelog @ONLY)
foreach(page peltrano.1 peltrano-nodes.1 changelog)
  add_custom_command(OUTPUT ${peltrano_generated}/${page}.gz
                     COMMAND ${GZIP} -9nc ${peltrano_generated}/${page} > ${peltrano_generated}/${page}.gz
                     DEPENDS ${peltrano_generated}/${page} VERBATIM)
endforeach()
add_custom_target(peltrano_compressed_docs ALL
                  DEPENDS ${peltrano_generated}/peltrano.1.gz ${peltrano_generated}/peltrano-nodes.1.gz
                          ${peltrano_generated}/changelog.gz)

install(FILES ${peltrano_generated}/peltrano.1.gz ${peltrano_generated}/peltrano-nodes.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The doc folder holds what a sysop reads: the guide in README.md, the
# formats of the files, every number of PELTRANO.ERR, the menu's keys.
# Nothing there is needed to run anything (minimal systems leave it out).
# The documents keep their folder, docs/, so that README's links work there.
install(FILES ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${peltrano_generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/data-files.md
              ${CMAKE_SOURCE_DIR}/docs/error-log.md
              ${CMAKE_SOURCE_DIR}/docs/exports.md
              ${CMAKE_SOURCE_DIR}/docs/menu.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The nightly run of one BBS: a systemd timer and service per instance,
# and the file to copy to /etc/peltrano/NAME.conf.
install(FILES ${CMAKE_SOURCE_DIR}/systemd/peltrano@.service ${CMAKE_SOURCE_DIR}/systemd/peltrano@.timer
        DESTINATION lib/systemd/system)
# What the service starts: one run for each node's PCBOARD.DAT. Beside the
# program, where systemd looks for a command named without its folder.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/systemd/peltrano-nodes DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/systemd/instance.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/peltrano)

# The sample BBS that the manual page's examples run on, with a monitored
# list and a start date: cp -r .../examples/bbs sample && cd sample.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/bbs DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME peltrano)
set(CPACK_PACKAGE_VENDOR "The Peltrano project")
set(CPACK_PACKAGE_CONTACT "The Peltrano project <maintainers@peltrano.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "message statistics of monitored callers for the sysop of a PCBoard BBS")
set(CPACK_PACKAGE_DESCRIPTION
    "Peltrano reads PCBoard's PCBOARD.DAT and the caller log it names, counts the
messages that each monitored caller left in each conference since a start
date, and writes a plain-text report. It runs unattended from a systemd
timer, cron or the BBS's event batch, or as an 80 x 25 text menu in a
terminal.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the program links (libncursesw6,
# libtinfo6, libisal2, libc6; the C++ runtime is linked in) with their
# versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lp prints the list of names from the menu; cron runs it where there is
# no systemd.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, cron")
# The maintainer scripts do what debhelper's would for the units: systemd
# reads them anew on install and upgrade, the instances stop on removal,
# and a purge removes the links of every enabled instance. Each does its
# systemd part only where systemd runs. deb-systemd-invoke comes with
# init-system-helpers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "init-system-helpers (>= 1.54~)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
                                       ${CMAKE_SOURCE_DIR}/packaging/debian/prerm
                                       ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
