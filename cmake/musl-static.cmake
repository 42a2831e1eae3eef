# The static Linux programs: Debian's gcc for the target of the table
# (cmake/targets.tsv) that QUORVAL_TARGET names (the presets give their own
# name), over a musl C library and the header-only parts of the C++ library.
# musl is the one Debian keeps beside the compiler (the same triplet with
# musl for gnu) or, for an architecture Debian no longer builds, the one
# scripts/build-musl builds from Debian's source package into the source
# tree's build/musl/<triplet>. The program takes nothing from the C++ runtime
# and musl has none: everything is linked by the C driver with musl's start
# files and libraries alone, so a use of it fails the link.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
quorval_linux_toolchain()
string(REPLACE "-gnu" "-musl" musl "${triplet}")
set(musl_include /usr/include/${musl})
set(lib /usr/lib/${musl})
if(QUORVAL_TARGET_musl STREQUAL "source")
  get_filename_component(built "${CMAKE_CURRENT_LIST_DIR}/../build/musl/${triplet}" ABSOLUTE)
  set(musl_include ${built}/include)
  set(lib ${built}/lib)
  if(NOT EXISTS ${lib}/libc.a)
    message(FATAL_ERROR "no musl in ${built}: scripts/build-musl ${triplet} builds it")
  endif()
endif()
if(triplet STREQUAL "x86_64-linux-gnu")
  set(prefix "")
  set(cxx_headers /usr/include/c++/12 /usr/include/${triplet}/c++/12)
else()
  set(prefix ${triplet}-)
  set(cxx_headers /usr/${triplet}/include/c++/12 /usr/${triplet}/include/c++/12/${triplet})
endif()
set(CMAKE_C_COMPILER ${prefix}gcc)
set(CMAKE_CXX_COMPILER ${prefix}g++)

# musl's headers, then the compiler's own (stddef.h and the like); for C++
# the C++ library's in front of them.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE gcc_headers OUTPUT_STRIP_TRAILING_WHITESPACE)
set(c_headers -isystem ${musl_include} -isystem ${gcc_headers})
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
set(start "${lib}/rcrt1.o ${lib}/crti.o ${gcc_crtbeginS_o}")
set(end "-Wl,--start-group ${lib}/libc.a ${gcc_libgcc_a} ${gcc_libgcc_eh_a} -Wl,--end-group ${gcc_crtendS_o} ${lib}/crtn.o")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -static -Wl,-pie,--no-dynamic-linker,-z,text -Wl,--gc-sections")
foreach(language C CXX)
  set(CMAKE_${language}_LINK_EXECUTABLE
      "<CMAKE_C_COMPILER> <FLAGS> <CMAKE_${language}_LINK_FLAGS> <LINK_FLAGS> ${start} <OBJECTS> -o <TARGET> <LINK_LIBRARIES> ${end}")
endforeach()
# cmake/hardening.cmake adds no -pie of the loader's kind to that.
set(QUORVAL_STATIC_PIE ON)


set(CMAKE_FIND_ROOT_PATH ${lib})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
