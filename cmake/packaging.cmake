# make install and the packages: the program, its man page, an example
# settings file and, on POSIX, systemd units for a system and a user timer.
include(GNUInstallDirs)

if(WIN32)
  # One folder: the program, its settings example, the read-me and the
  # licence side by side, as text with the line ends Windows expects.
  set(QUORVAL_MSI_STAGE ${PROJECT_BINARY_DIR}/msi-stage)
  set(QUORVAL_STAGED_TEXT "")
  foreach(pair "packaging/windows/README.txt:README.txt" "LICENSE:LICENSE.txt"
               "packaging/windows/logon-task.template.xml:logon-task.template.xml"
               "packaging/windows/update-now.cmd:update-now.cmd"
               "packaging/windows/edit-settings.cmd:edit-settings.cmd"
               "packaging/quorval.ini.example:quorval.ini.example")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 target)
    add_custom_command(OUTPUT ${QUORVAL_MSI_STAGE}/${target}
      COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source} -DOUT=${QUORVAL_MSI_STAGE}/${target}
              -P ${PROJECT_SOURCE_DIR}/cmake/text-for-windows.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${PROJECT_SOURCE_DIR}/cmake/text-for-windows.cmake)
    list(APPEND QUORVAL_STAGED_TEXT ${QUORVAL_MSI_STAGE}/${target})
  endforeach()
  add_custom_target(quorval_windows_text ALL DEPENDS ${QUORVAL_STAGED_TEXT})
  install(TARGETS quorval RUNTIME DESTINATION .)
  install(FILES ${QUORVAL_MSI_STAGE}/quorval.ini.example ${QUORVAL_MSI_STAGE}/README.txt
                ${QUORVAL_MSI_STAGE}/LICENSE.txt DESTINATION .)
else()
  install(TARGETS quorval RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/quorval.ini.example README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(NOT WIN32)
  install(FILES packaging/quorval.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # The units name the program where it is installed: the prefix is the one
  # in force at install time (cmake --install --prefix), DESTDIR aside.
  # Debian 12's debhelper looks for units in /lib/systemd, where the package
  # build puts them (debian/rules); elsewhere they go under the prefix.
  set(QUORVAL_SYSTEMD_DIR "lib/systemd" CACHE STRING
      "Where the systemd units go: relative to the prefix, or absolute")
  # The units allow the system calls of the program's own architecture, in
  # systemd's names for them.
  set(arch_names "x86_64|AMD64:x86-64" "i.86:x86" "aarch64|arm64:arm64" "arm.*:arm" "s390x:s390x"
      "ppc64le:ppc64-le" "riscv64:riscv64")
  set(QUORVAL_SYSCALL_ARCHITECTURE native)
  foreach(pair IN LISTS arch_names)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 processors)
    list(GET pair 1 name)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(${processors})$")
      set(QUORVAL_SYSCALL_ARCHITECTURE ${name})
      break()
    endif()
  endforeach()
  install(CODE "
    set(QUORVAL_SYSCALL_ARCHITECTURE ${QUORVAL_SYSCALL_ARCHITECTURE})
    set(QUORVAL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(units \"${QUORVAL_SYSTEMD_DIR}\")
    if(NOT IS_ABSOLUTE \"\${units}\")
      set(units \"\${CMAKE_INSTALL_PREFIX}/\${units}\")
    endif()
    foreach(kind system user)
      configure_file(\"${PROJECT_SOURCE_DIR}/packaging/systemd/\${kind}/quorval.service.in\"
                     \"${PROJECT_BINARY_DIR}/systemd/\${kind}/quorval.service\" @ONLY)
      file(INSTALL \"${PROJECT_BINARY_DIR}/systemd/\${kind}/quorval.service\"
                   \"${PROJECT_SOURCE_DIR}/packaging/systemd/\${kind}/quorval.timer\"
           DESTINATION \"\${units}/\${kind}\")
    endforeach()
  ")
endif()

# The Windows installer, where wixl is there: the stripped programs beside
# the staged text files.
find_program(QUORVAL_WIXL wixl)
if(WIN32 AND QUORVAL_WIXL)
  set(QUORVAL_MSI ${PROJECT_BINARY_DIR}/quorval-${PROJECT_VERSION}-win32.msi)
  add_custom_command(OUTPUT ${QUORVAL_MSI}
    COMMAND ${CMAKE_STRIP} -o ${QUORVAL_MSI_STAGE}/quorval.exe $<TARGET_FILE:quorval>
    COMMAND ${CMAKE_STRIP} -o ${QUORVAL_MSI_STAGE}/quorval-logon-task.exe $<TARGET_FILE:quorval-logon-task>
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/package-msi ${QUORVAL_MSI_STAGE} ${PROJECT_VERSION} ${QUORVAL_MSI}
    DEPENDS quorval quorval-logon-task ${QUORVAL_STAGED_TEXT} ${PROJECT_SOURCE_DIR}/packaging/windows/quorval.wxs
            ${PROJECT_SOURCE_DIR}/scripts/package-msi
    COMMENT "Building the Windows installer")
  add_custom_target(quorval_msi ALL DEPENDS ${QUORVAL_MSI})
endif()

# The Windows build's .zip; the Debian package is built from debian/.
if(WIN32)
  set(CPACK_PACKAGE_NAME quorval)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "the QUORVAL authors")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dynamic DNS update client")
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quorval-${PROJECT_VERSION}-win32)
  include(CPack)
endif()
