#include "run/run_end.h"

#include <cstdlib>
#include <cstring>

int ExitStatusOf(RunEnd end, bool per_outcome) {
  if (!per_outcome) return 0;
  switch (end) {
    case RunEnd::kUpdated:
    case RunEnd::kNothingDue:
      return 0;
    case RunEnd::kRefused:
      return 2;
    case RunEnd::kNotReached:
      return 3;
    case RunEnd::kCannotSend:
      break;
  }
  return 4;
}

bool ExitStatusPerOutcome() {
  const char* asked = std::getenv("QUORVAL_EXIT");
  return asked != nullptr && std::strcmp(asked, "status") == 0;
}
