#include <link.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>

#include "system/process.h"

namespace {
std::string_view program_file = "quorval";

// The data the start-up relocates (pointer tables, the GOT) made read-only
// once that is done. A dynamic program's loader has done it already; musl's
// start of a static PIE does not. A failure leaves it as the C library did.
int ProtectRelocatedData(dl_phdr_info* info, std::size_t /*size*/, void* /*unused*/) {
  const auto page = static_cast<std::uintptr_t>(::getauxval(AT_PAGESZ));
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_GNU_RELRO) continue;
    const std::uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
    const std::uintptr_t end = (info->dlpi_addr + segment.p_vaddr + segment.p_memsz) & ~(page - 1);
    if (end <= start) continue;
    // The program headers give the segment's place as a number.
    void* const first_page = reinterpret_cast<void*>(start);  // NOLINT(performance-no-int-to-ptr)
    static_cast<void>(::mprotect(first_page, end - start, PROT_READ));
  }
  return 1;  // the program itself comes first; what follows has its own loader's care
}

// SIGTERM and SIGINT end the run at once, whatever it waits on: its state
// is replaced by a rename of a flushed file, so it is the old one or the new
// one, whole. The signal's own action is taken first, so that a parent sees
// the run ended by it; a container's first process, whose signals without a
// handler the kernel drops, ends with the status a shell gives such an end
// (128 and the signal's number: 143, 130).
void EndBySignal(int signal_number) {
  static_cast<void>(std::signal(signal_number, SIG_DFL));
  // Blocked while its handler runs, it would wait for the handler's return.
  sigset_t this_one;
  sigemptyset(&this_one);
  sigaddset(&this_one, signal_number);
  static_cast<void>(::sigprocmask(SIG_UNBLOCK, &this_one, nullptr));
  static_cast<void>(std::raise(signal_number));
  ::_exit(128 + signal_number);
}

}  // namespace

void StartProcess(int argc, char** argv) {
  // A reader that goes away must show as a failed write, not kill the process.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  static_cast<void>(std::signal(SIGTERM, EndBySignal));
  static_cast<void>(std::signal(SIGINT, EndBySignal));
  static_cast<void>(::dl_iterate_phdr(ProtectRelocatedData, nullptr));
  if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') program_file = argv[0];
}

std::string_view ProgramFile() { return program_file; }

std::string_view WorkingFolder() {
  static char folder[4096];
  return ::getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

const char* SystemErrorText(int code) { return std::strerror(code); }
