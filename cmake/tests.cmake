if(CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest's sources; they build with the cross compiler too.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

add_executable(quorval_tests ${QUORVAL_UNIT_TESTS} ${QUORVAL_RESOURCES})
target_link_libraries(quorval_tests PRIVATE quorval_core GTest::gtest GTest::gtest_main)
if(WIN32)
  # Runs under wine with no DLL beyond the system's own.
  target_link_options(quorval_tests PRIVATE -static -static-libgcc -static-libstdc++)
endif()
quorval_warnings(quorval_tests)
gtest_discover_tests(quorval_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)

# A Linux cross build tells the native build's end-to-end suite which program
# to run and under which emulator: QUORVAL_CROSS_BUILDS there names this tree.
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  list(JOIN QUORVAL_E2E_EMULATOR " " launcher)
  set(target_settings "QUORVAL_PROGRAM=$<TARGET_FILE:quorval>
QUORVAL_LAUNCHER=${launcher}
QUORVAL_TARGET=linux-${CMAKE_SYSTEM_PROCESSOR}
")
  if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
    # Under qemu the program finds this machine's compiled locales, whose byte
    # order is this machine's, and a big-endian C library refuses them. A real
    # big-endian machine has its own: so has this tree, made by localedef.
    set(locale_dir ${PROJECT_BINARY_DIR}/locale)
    add_custom_command(OUTPUT ${locale_dir}/C.UTF-8/LC_CTYPE
      COMMAND localedef --big-endian -i C -f UTF-8 ${locale_dir}/C.UTF-8
      COMMENT "Compiling a big-endian C.UTF-8 locale for the end-to-end suite")
    add_custom_target(quorval_big_endian_locale ALL DEPENDS ${locale_dir}/C.UTF-8/LC_CTYPE)
    string(APPEND target_settings "LOCPATH=${locale_dir}\n")
  endif()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/e2e-target.env CONTENT "${target_settings}")
endif()

if(QUORVAL_NATIVE)
  add_subdirectory(tests/e2e)
  add_test(NAME layout.IncludesRunDownward COMMAND ${PROJECT_SOURCE_DIR}/tests/include_direction_check)
  add_test(NAME install.Layout
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install_check ${PROJECT_BINARY_DIR})
endif()

# What is shipped: checked once, in the hardened build, not again in the
# sanitizer build.
if(QUORVAL_NATIVE AND QUORVAL_HARDENING)
  add_test(NAME native.ProgramFile
    COMMAND ${PROJECT_SOURCE_DIR}/tests/program_file_check native $<TARGET_FILE:quorval>)
  add_test(NAME install.SandboxAllowsARealRun
    COMMAND ${PROJECT_SOURCE_DIR}/tests/sandbox_check ${PROJECT_BINARY_DIR}
            ${PROJECT_SOURCE_DIR}/packaging/systemd/system/quorval.service.in
            ${PROJECT_SOURCE_DIR}/packaging/systemd/user/quorval.service.in)
  # Each builds the tree again with every core; alone, so that no timed case
  # of another suite runs beside them.
  add_test(NAME package.Debian
    COMMAND ${PROJECT_SOURCE_DIR}/tests/package_check ${PROJECT_BINARY_DIR})
  add_test(NAME package.PackagerBuilds
    COMMAND ${PROJECT_SOURCE_DIR}/tests/packager_builds_check ${PROJECT_BINARY_DIR}/packager-builds)
  # The package's life under this machine's own systemd, booted in namespaces.
  add_test(NAME package.BootedSystemd
    COMMAND ${PROJECT_SOURCE_DIR}/tests/boot_check ${PROJECT_BINARY_DIR})
  set_tests_properties(package.Debian package.PackagerBuilds package.BootedSystemd PROPERTIES
    RUN_SERIAL TRUE)
  set_tests_properties(package.BootedSystemd PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
