# Cross-builds the Linux program for 32-bit ARM with hard float (Debian's
# armhf) with Debian's cross compiler; its suites run under qemu's user-mode
# emulation.
set(QUORVAL_CROSS_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
