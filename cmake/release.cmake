# The release, from the top entry of debian/changelog, the one place that
# names it: QUORVAL_VERSION (the program's banner and --version, the
# packages' names, the installer's ProductVersion and product code, the
# image's tag) and QUORVAL_BUILD_TIME, the entry's time (every file's time in
# the packages, and the source's date before which a wall clock is no time).
# A package build gives the time as SOURCE_DATE_EPOCH, which wins.
function(quorval_changelog field variable)
  execute_process(COMMAND dpkg-parsechangelog -l ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog -S ${field}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE parsed ERROR_QUIET)
  if(NOT parsed EQUAL 0 OR value STREQUAL "")
    message(FATAL_ERROR "the release's ${field}: dpkg-parsechangelog cannot read debian/changelog")
  endif()
  set(${variable} ${value} PARENT_SCOPE)
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)

quorval_changelog(Version QUORVAL_VERSION)
# The banner's version text and CMake's own version are the same words: two
# numbers and a dot, as the installer's ProductVersion needs them too.
if(NOT QUORVAL_VERSION MATCHES "^[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "debian/changelog's version ${QUORVAL_VERSION} is not MAJOR.MINOR")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUORVAL_BUILD_TIME $ENV{SOURCE_DATE_EPOCH})
else()
  quorval_changelog(Timestamp QUORVAL_BUILD_TIME)
endif()
if(NOT QUORVAL_BUILD_TIME MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the release's time ${QUORVAL_BUILD_TIME} is no number of seconds")
endif()
