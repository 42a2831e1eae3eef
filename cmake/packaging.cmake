# make install and the Debian package: the program, its man page, an example
# settings file and systemd units for a system and a user timer. The Windows
# build makes its own packages.
if(WIN32)
  include(packaging/windows/packages.cmake)
  return()
endif()
include(GNUInstallDirs)
install(TARGETS quorval RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The repeat mode's launcher goes with the static programs (their tarballs
# and the container image); a system with a service manager schedules the
# runs itself.
if(QUORVAL_STATIC_PIE)
  install(TARGETS quorval-repeat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES packaging/quorval.ini.example README.md packaging/systemd/system/on-failure.conf
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The failure mail's script, which quorval-failed@.service runs.
install(PROGRAMS packaging/mail/mail-failure DESTINATION lib/quorval)
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The manual page names the release and its month, from debian/changelog.
execute_process(COMMAND env LC_ALL=C date -u -d @${QUORVAL_BUILD_TIME} "+%B %Y" OUTPUT_VARIABLE QUORVAL_MONTH
                OUTPUT_STRIP_TRAILING_WHITESPACE ENCODING UTF-8)
configure_file(packaging/quorval.1 ${PROJECT_BINARY_DIR}/quorval.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorval.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The units name the program where it is installed: the prefix is the one
# in force at install time (cmake --install --prefix), DESTDIR aside.
# Debian 12's debhelper looks for the system units in /lib/systemd/system and
# for the user units in /usr/lib/systemd/user, where the package build puts
# them (debian/rules); elsewhere they go under the prefix.
set(QUORVAL_SYSTEMD_DIR "lib/systemd" CACHE STRING
    "Where the systemd units go: relative to the prefix, or absolute")
set(QUORVAL_SYSTEMD_USER_DIR "${QUORVAL_SYSTEMD_DIR}/user" CACHE STRING
    "Where the systemd user units go: relative to the prefix, or absolute")
# The units allow the system calls of the program's own architecture, in
# systemd's name for them, which the table of targets gives.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
quorval_read_target_of_processor(${CMAKE_SYSTEM_PROCESSOR})
set(QUORVAL_SYSCALL_ARCHITECTURE native)
if(QUORVAL_TARGET_syscalls AND NOT QUORVAL_TARGET_syscalls STREQUAL "-")
  set(QUORVAL_SYSCALL_ARCHITECTURE ${QUORVAL_TARGET_syscalls})
endif()
# The system service comes twice from one file: for the one account of
# /etc/quorval/quorval.ini, and as the template whose instance NAME updates the
# account of /etc/quorval/NAME/quorval.ini with a state folder of its own.
install(CODE "
  set(QUORVAL_SYSCALL_ARCHITECTURE ${QUORVAL_SYSCALL_ARCHITECTURE})
  set(QUORVAL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(units \"${QUORVAL_SYSTEMD_DIR}\")
  set(user_units \"${QUORVAL_SYSTEMD_USER_DIR}\")
  foreach(folder units user_units)
    if(NOT IS_ABSOLUTE \"\${\${folder}}\")
      set(\${folder} \"\${CMAKE_INSTALL_PREFIX}/\${\${folder}}\")
    endif()
  endforeach()
  set(destination_system \"\${units}/system\")
  set(destination_user \"\${user_units}\")
  set(QUORVAL_DESCRIPTION \"\")
  set(QUORVAL_ACCOUNT_FOLDER \"\")
  set(QUORVAL_STATE quorval)
  foreach(kind system user)
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/systemd/\${kind}/quorval.service.in\"
                   \"${PROJECT_BINARY_DIR}/systemd/\${kind}/quorval.service\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/systemd/\${kind}/quorval.service\"
                 \"${PROJECT_SOURCE_DIR}/packaging/systemd/\${kind}/quorval.timer\"
         DESTINATION \"\${destination_\${kind}}\")
  endforeach()
  set(QUORVAL_MAIL_FAILURE \"\${CMAKE_INSTALL_PREFIX}/lib/quorval/mail-failure\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/systemd/system/quorval-failed@.service.in\"
                 \"${PROJECT_BINARY_DIR}/systemd/system/quorval-failed@.service\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/systemd/system/quorval-failed@.service\" DESTINATION \"\${units}/system\")
  set(QUORVAL_DESCRIPTION \" of the account %i\")
  set(QUORVAL_ACCOUNT_FOLDER \"%i/\")
  set(QUORVAL_STATE quorval-%i)
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/systemd/system/quorval.service.in\"
                 \"${PROJECT_BINARY_DIR}/systemd/system/quorval@.service\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/systemd/system/quorval@.service\"
               \"${PROJECT_SOURCE_DIR}/packaging/systemd/system/quorval@.timer\"
       DESTINATION \"\${units}/system\")
")
