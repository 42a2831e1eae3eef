find_package(GTest REQUIRED)
include(GoogleTest)

add_executable(quorval_tests ${QUORVAL_UNIT_TESTS})
target_link_libraries(quorval_tests PRIVATE quorval_core GTest::gtest GTest::gtest_main)
quorval_warnings(quorval_tests)
gtest_discover_tests(quorval_tests DISCOVERY_TIMEOUT 60)

add_subdirectory(tests/e2e)
