# The static Linux programs: Debian's gcc for the target that
# QUORVAL_CROSS_TRIPLET names (a GNU triplet; the presets set it), over the
# musl C library that Debian keeps beside it (the same triplet with musl for
# gnu) and the header-only parts of the C++ library. The program takes
# nothing from the C++ runtime and musl has none: everything is linked by the
# C driver with musl's start files and libraries alone, so a use of it fails
# the link.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVAL_CROSS_TRIPLET)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${QUORVAL_CROSS_TRIPLET}")
string(REPLACE "-gnu" "-musl" musl "${QUORVAL_CROSS_TRIPLET}")
if(QUORVAL_CROSS_TRIPLET STREQUAL "x86_64-linux-gnu")
  set(prefix "")
  set(cxx_headers /usr/include/c++/12 /usr/include/${QUORVAL_CROSS_TRIPLET}/c++/12)
else()
  set(prefix ${QUORVAL_CROSS_TRIPLET}-)
  set(cxx_headers /usr/${QUORVAL_CROSS_TRIPLET}/include/c++/12
      /usr/${QUORVAL_CROSS_TRIPLET}/include/c++/12/${QUORVAL_CROSS_TRIPLET})
endif()
set(CMAKE_C_COMPILER ${prefix}gcc)
set(CMAKE_CXX_COMPILER ${prefix}g++)

# musl's headers, then the compiler's own (stddef.h and the like); for C++
# the C++ library's in front of them.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE gcc_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
set(c_headers -isystem /usr/include/${musl} -isystem ${gcc_headers})
list(TRANSFORM cxx_headers PREPEND "-isystem ")
# Each function and datum in a section of its own, so that the link keeps
# only what is called: the program is for machines with little room.
set(sections -ffunction-sections -fdata-sections)
string(JOIN " " CMAKE_C_FLAGS_INIT -nostdinc ${c_headers} ${sections})
# The C++ library's configuration was made for glibc: its two glibc-only
# names are given their meaning on musl.
string(JOIN " " CMAKE_CXX_FLAGS_INIT -nostdinc ${cxx_headers} ${c_headers} ${sections}
       "'-D__GLIBC_PREREQ(major,minor)=0'" -D__locale_t=locale_t)

# The link names every file itself, none of glibc's: musl's rcrt1.o, the start
# of a static PIE that relocates the program, its crti.o and crtn.o and its
# C library, and around them gcc's own start and end files and libgcc.
# Unused sections are dropped.
foreach(file crtbeginS.o crtendS.o libgcc.a libgcc_eh.a)
  string(MAKE_C_IDENTIFIER "${file}" name)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=${file}
                  OUTPUT_VARIABLE gcc_${name} OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
set(lib /usr/lib/${musl})
set(start "${lib}/rcrt1.o ${lib}/crti.o ${gcc_crtbeginS_o}")
set(end "-Wl,--start-group ${lib}/libc.a ${gcc_libgcc_a} ${gcc_libgcc_eh_a} -Wl,--end-group ${gcc_crtendS_o} ${lib}/crtn.o")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -static -Wl,-pie,--no-dynamic-linker,-z,text -Wl,--gc-sections")
foreach(language C CXX)
  set(CMAKE_${language}_LINK_EXECUTABLE
      "<CMAKE_C_COMPILER> <FLAGS> <CMAKE_${language}_LINK_FLAGS> <LINK_FLAGS> ${start} <OBJECTS> -o <TARGET> <LINK_LIBRARIES> ${end}")
endforeach()
# cmake/hardening.cmake adds no -pie of the loader's kind to that.
set(QUORVAL_STATIC_PIE ON)

set(CMAKE_FIND_ROOT_PATH /usr/lib/${musl})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
