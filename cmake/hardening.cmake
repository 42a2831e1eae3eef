# The toolchain's standard hardening for everything this tree builds: the
# program parses bytes from a network peer. Sanitizer and fuzzing builds turn
# it off, since AddressSanitizer replaces the very functions fortification checks.
if(QUORVAL_SANITIZE OR QUORVAL_FUZZ)
  set(QUORVAL_HARDENING_DEFAULT OFF)
else()
  set(QUORVAL_HARDENING_DEFAULT ON)
endif()
option(QUORVAL_HARDENING "Build with stack protection, fortified calls, PIE and full RELRO"
       ${QUORVAL_HARDENING_DEFAULT})
if(NOT QUORVAL_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

if(WIN32)
  # mingw links its stack protector's runtime statically with the rest; the
  # image stays relocatable and its data not executable. Windows probes every
  # new stack page itself, and its control flow marking is not the x86 one.
  add_compile_options(-fstack-protector-strong)
  add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
  return()
endif()

# Control flow protection: -fcf-protection on x86, -mbranch-protection on 64-bit
# ARM (which clang accepts, and ignores with a warning, on other processors).
set(QUORVAL_HARDENING_FLAGS -fstack-protector-strong -fstack-clash-protection -fcf-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND QUORVAL_HARDENING_FLAGS -mbranch-protection=standard)
endif()
foreach(flag ${QUORVAL_HARDENING_FLAGS})
  string(MAKE_C_IDENTIFIER "QUORVAL_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES C CXX)
if(QUORVAL_STATIC_PIE)
  # The static programs relocate themselves, with no loader: their toolchain's
  # link (cmake/musl-static.cmake) makes them static PIEs.
  set(CMAKE_C_LINK_OPTIONS_PIE -fPIE)
  set(CMAKE_CXX_LINK_OPTIONS_PIE -fPIE)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)

# Level 3 where the compiler and the C library know it, else level 2. It needs
# optimisation: the optimised configurations have it, and so does a packager's
# build whose own flags optimise (Debian's "None"); a Debug build goes without.
set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
check_cxx_source_compiles("
  #include <cstring>
  #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
  #error no level 3
  #endif
  int main() { return 0; }" QUORVAL_HAS_FORTIFY_3)
unset(CMAKE_REQUIRED_FLAGS)
if(QUORVAL_HAS_FORTIFY_3)
  set(QUORVAL_FORTIFY_LEVEL 3)
else()
  set(QUORVAL_FORTIFY_LEVEL 2)
endif()
set(QUORVAL_FORTIFY -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${QUORVAL_FORTIFY_LEVEL})
if(CMAKE_CXX_FLAGS MATCHES "(^| )-O([1-3sz]|fast)?( |$)")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${QUORVAL_FORTIFY}>")
else()
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${QUORVAL_FORTIFY}>")
endif()
