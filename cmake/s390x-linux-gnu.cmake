# Cross-builds the Linux program for s390x, a big-endian 64-bit machine, with
# Debian's cross compiler; its suites run under qemu's user-mode emulation. It
# is built to show that nothing depends on the host's byte order, and is not
# packaged.
set(QUORVAL_CROSS_TRIPLET s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
