# Warnings are always on. They are errors in the project's own presets and in
# CI; a consumer's build (a packager's, a newer compiler's) leaves them warnings,
# so that a new false positive never fails a build nobody here can see.
option(QUORVAL_WERROR "Treat compiler warnings as errors" OFF)

# clang also names reserved identifiers (a leading underscore and a capital,
# a double underscore, a leading underscore at file scope), in macros too: it
# checks them in the sanitizer and fuzzing builds, where clang-tidy's check of
# the same spent seconds a file on the C++ library's own names.
function(quorval_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<CXX_COMPILER_ID:Clang>:-Wreserved-identifier -Wreserved-macro-identifier>
    $<$<BOOL:${QUORVAL_WERROR}>:-Werror>)
endfunction()
