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
  add_test(NAME install.Layout
    COMMAND ${PROJECT_SOURCE_DIR}/tests/install_check ${PROJECT_BINARY_DIR})
endif()
