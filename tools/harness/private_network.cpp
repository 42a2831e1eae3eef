/*
 * Only the exact value "yes" counts; an unset variable gives false.
 */
#include "private_network.h"

#include <cstdlib>
#include <cstring>

bool InPrivateNetwork() {
  const char* marked = std::getenv("QUORVAL_PRIVATE_NETWORK");
  return marked != nullptr && std::strcmp(marked, "yes") == 0;
}
