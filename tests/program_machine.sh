# Sourced by the checks of a built program's machine.
#   program_is_for ARCH PROGRAM   succeeds when `file` finds PROGRAM to be a
#                                 hardened-build executable (PIE) of the Debian
#                                 architecture ARCH, naming that architecture's loader
program_is_for() {
  case "$1" in
    amd64) machine="ELF 64-bit LSB pie executable, x86-64," loader=/lib64/ld-linux-x86-64.so.2 ;;
    arm64) machine="ELF 64-bit LSB pie executable, ARM aarch64," loader=/lib/ld-linux-aarch64.so.1 ;;
    armhf) machine="ELF 32-bit LSB pie executable, ARM, EABI5" loader=/lib/ld-linux-armhf.so.3 ;;
    s390x) machine="ELF 64-bit MSB pie executable, IBM S/390," loader=/lib/ld64.so.1 ;;
    *) return 1 ;;
  esac
  description="$(file -b "$2")"
  case "$description" in
    "$machine"*"interpreter $loader,"*) return 0 ;;
    *) return 1 ;;
  esac
}
