# The table of targets (cmake/targets.tsv) as CMake reads it: the line of one
# preset, each column's value in QUORVAL_TARGET_<column>. The toolchain files
# take a target's triplet and the rest from it, and the end-to-end suite the
# launcher and processor of each program it runs.
function(quorval_read_target preset)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/targets.tsv lines REGEX "^[^#]")
  list(POP_FRONT lines header)
  string(REPLACE "\t" ";" header "${header}")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" columns "${line}")
    list(GET columns 0 name)
    if(name STREQUAL preset)
      foreach(column IN LISTS header)
        list(POP_FRONT columns value)
        set(QUORVAL_TARGET_${column} "${value}" PARENT_SCOPE)
      endforeach()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "cmake/targets.tsv has no target ${preset}")
endfunction()
