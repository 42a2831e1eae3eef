# The table of targets (cmake/targets.tsv) as CMake reads it: the line of one
# preset, each column's value in QUORVAL_TARGET_<column>. The toolchain files
# take a target's triplet and the rest from it, and the end-to-end suite the
# launcher and processor of each program it runs.
function(quorval_read_target preset)
  quorval_find_target(preset "${preset}")
  if(NOT QUORVAL_TARGET_preset)
    message(FATAL_ERROR "cmake/targets.tsv has no target ${preset}")
  endif()
  foreach(column IN LISTS QUORVAL_TARGET_COLUMNS)
    set(QUORVAL_TARGET_${column} "${QUORVAL_TARGET_${column}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The start of a Linux toolchain file: the target QUORVAL_TARGET names (kept
# for CMake's test builds too), its triplet in `triplet`, and the system and
# processor CMake is to build for.
macro(quorval_linux_toolchain)
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVAL_TARGET)
  quorval_read_target(${QUORVAL_TARGET})
  set(triplet ${QUORVAL_TARGET_triplet})
  set(CMAKE_SYSTEM_NAME Linux)
  string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${triplet}")
endmacro()

# The first line for a processor, as CMake names it (debhelper names 32-bit
# ARM armv7l): a build that names no target, such as a package's, takes its
# systemd name for the system calls from there.
function(quorval_read_target_of_processor processor)
  if(processor MATCHES "^armv7")
    set(processor arm)
  endif()
  quorval_find_target(processor "${processor}")
  foreach(column IN LISTS QUORVAL_TARGET_COLUMNS)
    set(QUORVAL_TARGET_${column} "${QUORVAL_TARGET_${column}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The first line whose COLUMN is VALUE ("processor": the first part of its
# triplet): its columns in QUORVAL_TARGET_<column>, empty when none is.
macro(quorval_find_target column value)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/targets.tsv quorval_lines REGEX "^[^#]")
  list(POP_FRONT quorval_lines quorval_header)
  string(REPLACE "\t" ";" QUORVAL_TARGET_COLUMNS "${quorval_header}")
  foreach(column_name IN LISTS QUORVAL_TARGET_COLUMNS)
    set(QUORVAL_TARGET_${column_name} "")
  endforeach()
  foreach(quorval_line IN LISTS quorval_lines)
    string(REPLACE "\t" ";" quorval_columns "${quorval_line}")
    list(GET quorval_columns 1 quorval_triplet)
    string(REGEX MATCH "^[^-]+" quorval_processor "${quorval_triplet}")
    set(quorval_wanted "")
    if("${column}" STREQUAL "processor")
      set(quorval_wanted "${quorval_processor}")
    else()
      list(FIND QUORVAL_TARGET_COLUMNS "${column}" quorval_at)
      list(GET quorval_columns ${quorval_at} quorval_wanted)
    endif()
    if(quorval_wanted STREQUAL "${value}")
      foreach(column_name IN LISTS QUORVAL_TARGET_COLUMNS)
        list(POP_FRONT quorval_columns QUORVAL_TARGET_${column_name})
      endforeach()
      break()
    endif()
  endforeach()
endmacro()
