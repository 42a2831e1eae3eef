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
quorval_warnings(quorval_tests)
gtest_discover_tests(quorval_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)

if(NOT WIN32)
  add_subdirectory(tests/e2e)
endif()

if(NOT WIN32)
  add_test(NAME layout.IncludesRunDownward COMMAND ${PROJECT_SOURCE_DIR}/tests/include_direction_check)
  add_test(NAME install.Layout
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install_check ${PROJECT_BINARY_DIR})
endif()

# What is shipped: checked once, in the hardened build, not again in the
# sanitizer build.
if(NOT WIN32 AND QUORVAL_HARDENING)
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
  set_tests_properties(package.Debian package.PackagerBuilds PROPERTIES RUN_SERIAL TRUE)
endif()
