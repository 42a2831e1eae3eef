# The Linux cross builds (arm64, armhf, s390x), with Debian's cross compiler
# for the target that QUORVAL_CROSS_TRIPLET names (the presets set it). The
# compilers keep the target's C library under /usr/<triplet>, where
# scripts/qemu-run points qemu's user-mode emulation.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUORVAL_CROSS_TRIPLET)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${QUORVAL_CROSS_TRIPLET}")
set(CMAKE_C_COMPILER ${QUORVAL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${QUORVAL_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVAL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The unit suite runs under qemu in a private network namespace of its own.
get_filename_component(scripts "${CMAKE_CURRENT_LIST_DIR}/../scripts" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${scripts}/private-network" "${scripts}/qemu-run" ${QUORVAL_CROSS_TRIPLET})
