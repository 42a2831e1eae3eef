# The Linux cross builds (arm64, armhf, s390x, mipsel, mips), with Debian's
# cross compiler for the target of the table (cmake/targets.tsv) that
# QUORVAL_TARGET names (the presets give their own name). The compilers keep
# the target's C library under /usr/<triplet>, where scripts/qemu-run points
# qemu's user-mode emulation.
include(${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
quorval_linux_toolchain()
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The unit suite runs under qemu in a private network namespace of its own.
get_filename_component(scripts "${CMAKE_CURRENT_LIST_DIR}/../scripts" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${scripts}/private-network" "${scripts}/qemu-run" ${triplet})
