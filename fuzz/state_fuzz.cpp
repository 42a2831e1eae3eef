// A scheduled run's state file, which a power cut, a full disk or a hand may
// have damaged: any bytes either read as no state, or as a state that is
// written back as exactly those bytes (the format has one way to write each
// state, so nothing read is misread).
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "schedule/run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  RunState state;
  if (!ParseState(file, state)) return 0;
  char written[kStateFileMost];
  const int length = FormatState(state, written);
  FUZZ_CHECK(std::string_view(written, static_cast<std::size_t>(length)) == file);
  FUZZ_CHECK(state.backoff >= 0 && state.backoff <= kDay);
  return 0;
}
