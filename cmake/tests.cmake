# The suites' own files, GoogleTest's templates in every one of them, build
# at -Og, which keeps them debuggable and takes a fifth less time than the
# build's own optimisation; what they test, the program's code, keeps that.
# Batched, six files to a compile, they read GoogleTest's headers once per
# batch, not once per file: 18 s of processor time for the unit suite where
# file by file takes 67. The default preset compiles each file alone, which
# proves it includes what it uses, and lint reads those compiles; lint reads
# the Windows files' compiles from the Windows build, so they stay alone.
# (QUORVAL_BATCH_SUITES is declared beside QUORVAL_TESTS, so that a preset
# that gives it to a build without suites is no warning.)
function(quorval_suite_code target)
  target_compile_options(${target} PRIVATE -Og)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${QUORVAL_BATCH_SUITES} UNITY_BUILD_BATCH_SIZE 6)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "-win32")
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

if(CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest's sources; they build with the cross compiler too.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  quorval_suite_code(gtest)
  quorval_suite_code(gtest_main)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# The Windows task launcher's history of reports, its reports' text and when
# it notifies, and the repeat mode's period, are plain logic, tested on every
# platform. The state files' own reading (tools/harness/state_file)
# checks the program's from outside it.
add_executable(quorval_tests ${QUORVAL_UNIT_TESTS} ${QUORVAL_RESOURCES}
  packaging/windows/launcher/report_history.cpp packaging/windows/launcher/report_history_test.cpp
  packaging/windows/launcher/report_text.cpp packaging/windows/launcher/report_text_test.cpp
  packaging/windows/launcher/notice_rule.cpp packaging/windows/launcher/notice_rule_test.cpp
  packaging/repeat/repeat_period.cpp packaging/repeat/repeat_period_test.cpp
  tools/harness/state_file.cpp)
# A test file left off the lists above would never run, and nothing would
# say so: every *_test.cpp of the tree is on them, but those of the other
# platform.
file(GLOB_RECURSE quorval_test_files RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/*_test.cpp ${PROJECT_SOURCE_DIR}/packaging/*_test.cpp)
get_target_property(quorval_test_sources quorval_tests SOURCES)
foreach(test_file IN LISTS quorval_test_files)
  if(test_file MATCHES "-(posix|win32)_test\\.cpp$" AND NOT test_file MATCHES "-${QUORVAL_PLATFORM}_test\\.cpp$")
    continue()
  endif()
  if(NOT test_file IN_LIST quorval_test_sources)
    message(FATAL_ERROR "${test_file} is on no list of the unit suite (cmake/sources.cmake, cmake/tests.cmake)")
  endif()
endforeach()

# The state file of format 1 that the tree keeps, as a literal of the suite's.
file(READ ${PROJECT_SOURCE_DIR}/src/schedule/testdata/state-1 kept_state HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" kept_state "${kept_state}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/testdata/kept_state.h
  CONTENT "inline constexpr char kKeptStateFormat1[] = \"${kept_state}\";\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/schedule/testdata/state-1)
target_link_libraries(quorval_tests PRIVATE quorval_core GTest::gtest GTest::gtest_main)
quorval_suite_code(quorval_tests)
# What only the tests use: the socket test peers.
target_include_directories(quorval_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/support
  ${PROJECT_SOURCE_DIR}/packaging/windows/launcher ${PROJECT_SOURCE_DIR}/tools/harness ${PROJECT_BINARY_DIR}/testdata)
if(WIN32)
  # Runs under wine with no DLL beyond the system's own.
  target_link_options(quorval_tests PRIVATE -static -static-libgcc -static-libstdc++)
endif()
quorval_warnings(quorval_tests)
# Each case in a process of its own, and all of them in one process, in an
# order of chance and five times over: no case may rest on what another left.
gtest_discover_tests(quorval_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
add_test(NAME unit.ShuffledAndRepeated COMMAND quorval_tests --gtest_shuffle --gtest_repeat=5)
set_tests_properties(unit.ShuffledAndRepeated PROPERTIES LABELS unit)

# The checks of what is shipped run here, in the hardened native build: the
# sanitizer build has its suites only.
if(NOT QUORVAL_NATIVE)
  return()
endif()
# NAME, labelled LABEL: the check tests/SCRIPT with these words; 77 skips it.
function(quorval_check name label)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS ${label} SKIP_RETURN_CODE 77)
endfunction()
# The same for a check that is a whole build, as package.Build is: at its
# priority, and with its time, which grows with the machine's load.
function(quorval_build_check name label script)
  add_test(NAME ${name} COMMAND nice -n 10 ${PROJECT_SOURCE_DIR}/tests/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS ${label} SKIP_RETURN_CODE 77 TIMEOUT 900)
endfunction()
add_subdirectory(tests/e2e)
quorval_check(layout.IncludesRunDownward layout include_direction_check)
if(QUORVAL_HARDENING)
  # A scheduled run killed at any system call keeps its memory whole (traced:
  # the leak checker of the sanitizer build works under no tracer).
  quorval_check(e2e.StateSurvivesAKillAtAnyCall e2e state_kill_check ${PROJECT_BINARY_DIR})
  quorval_check(install.Layout install install_check ${PROJECT_BINARY_DIR})
  quorval_check(install.SandboxAllowsARealRun install sandbox_check ${PROJECT_BINARY_DIR}
    ${PROJECT_SOURCE_DIR}/packaging/systemd/system/quorval.service.in
    ${PROJECT_SOURCE_DIR}/packaging/systemd/user/quorval.service.in)
  quorval_check(native.ProgramFile install program_file_check default $<TARGET_FILE:quorval>)
  # What make package builds, built once here for the checks of what is
  # shipped (scripts/package: each architecture's .deb, and the Windows
  # installer and zip where their tools are there).
  # The whole builds keep every core busy, at a lower priority: the cases
  # beside them that time the program (a run that ends within half a second
  # of its first line) take the processor first, however many run at once.
  add_test(NAME package.Build COMMAND nice -n 10 ${PROJECT_SOURCE_DIR}/scripts/package ${PROJECT_BINARY_DIR}/packages)
  set_tests_properties(package.Build PROPERTIES LABELS package TIMEOUT 900 FIXTURES_SETUP quorval_packages)
  quorval_check(package.Debian package package_check ${PROJECT_BINARY_DIR})
  quorval_check(package.Version package version_check ${PROJECT_BINARY_DIR})
  quorval_build_check(package.PackagerBuilds package packager_builds_check ${PROJECT_BINARY_DIR}/packager-builds)
  quorval_check(package.BootedSystemd boot boot_check ${PROJECT_BINARY_DIR})
  quorval_build_check(package.Reproducible reproducible reproducible_check ${PROJECT_BINARY_DIR})
  # The container image under podman; its longest wait is the repeat mode's
  # second period, a minute.
  quorval_check(package.Container container container_check ${PROJECT_BINARY_DIR})
  set_tests_properties(package.Container PROPERTIES TIMEOUT 600)
  # Long enough that the check's own bounded waits, which name what they
  # waited for, end a slow boot before ctest does; it takes 15 to 30 s.
  set_tests_properties(package.BootedSystemd PROPERTIES TIMEOUT 180)
  set_tests_properties(package.Debian package.Version package.BootedSystemd package.Reproducible package.Container PROPERTIES
    FIXTURES_REQUIRED quorval_packages)
endif()
