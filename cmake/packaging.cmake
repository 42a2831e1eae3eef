# make install and the packages: the program, its man page, an example
# settings file and, on POSIX, systemd units for a system and a user timer.
include(GNUInstallDirs)

if(WIN32)
  # One folder: the program, its settings example and the README side by side.
  install(TARGETS quorval RUNTIME DESTINATION .)
  install(FILES packaging/quorval.ini.example README.md DESTINATION .)
else()
  install(TARGETS quorval RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/quorval.ini.example README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(NOT WIN32)
  install(FILES packaging/quorval.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The units name the program where it is installed: the prefix is the one
  # in force at install time (cmake --install --prefix), DESTDIR aside.
  install(CODE "
    set(QUORVAL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    foreach(kind system user)
      configure_file(\"${PROJECT_SOURCE_DIR}/packaging/systemd/\${kind}/quorval.service.in\"
                     \"${PROJECT_BINARY_DIR}/systemd/\${kind}/quorval.service\" @ONLY)
      file(INSTALL \"${PROJECT_BINARY_DIR}/systemd/\${kind}/quorval.service\"
                   \"${PROJECT_SOURCE_DIR}/packaging/systemd/\${kind}/quorval.timer\"
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/\${kind}\")
    endforeach()
  ")
endif()

set(CPACK_PACKAGE_NAME quorval)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the QUORVAL authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dynamic DNS update client")
set(CPACK_PACKAGE_CONTACT "the QUORVAL authors <quorval@localhost>")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quorval-${PROJECT_VERSION}-win32)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SECTION net)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
