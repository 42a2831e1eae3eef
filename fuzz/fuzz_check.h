// An invariant that must hold for every input: a broken one is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                  \
  do {                                                                         \
    if (!(condition)) {                                                        \
      static_cast<void>(std::fprintf(stderr, "%s:%d: invariant broken: %s\n",  \
                                     __FILE__, __LINE__, #condition));         \
      std::abort();                                                            \
    }                                                                          \
  } while (false)
