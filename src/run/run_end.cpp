/*
 * Turns a run's end into its exit status by a table indexed with the enum's value.
 */
#include "run/run_end.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// By RunEnd, in its order.
constexpr unsigned char kStatusOf[] = {0, 0, 2, 3, 4};
// kCannotSend has to stay the last end: its value 4 plus 1 matches the 5 entries.
static_assert(sizeof kStatusOf == static_cast<std::size_t>(RunEnd::kCannotSend) + 1,
              "a status for every end");

}  // namespace

int ExitStatusOf(RunEnd end, bool per_outcome) {
  return per_outcome ? kStatusOf[static_cast<int>(end)] : 0;
}

bool ExitStatusPerOutcome() {
  const char* asked = std::getenv("QUORVAL_EXIT");
  return asked != nullptr && std::strcmp(asked, "status") == 0;
}
