# Warnings are always on. They are errors in the project's own presets and in
# CI; a consumer's build (a packager's, a newer compiler's) leaves them warnings,
# so that a new false positive never fails a build nobody here can see.
option(QUORVAL_WERROR "Treat compiler warnings as errors" OFF)

function(quorval_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${QUORVAL_WERROR}>:-Werror>)
endfunction()
