#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "private_network.h"

int main(int argc, char** argv) {
  // Listing the tests needs no namespace, and must not fail where there is none.
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  if (!listing && !EnterPrivateNetwork()) {
    std::fprintf(stderr, "quorval_e2e: no private network namespace here; network cases skip\n");
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
