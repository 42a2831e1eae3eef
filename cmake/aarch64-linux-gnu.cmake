# Cross-builds the Linux program for 64-bit ARM (Debian's arm64) with Debian's
# cross compiler; its suites run under qemu's user-mode emulation.
set(QUORVAL_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
