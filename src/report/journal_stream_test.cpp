#include "report/journal_stream.h"

#include <gtest/gtest.h>

namespace {

struct StreamCase {
  const char* value;
  bool names_it;
};

TEST(NamesStream, OnlyTheExactDeviceAndInodeName) {
  const StreamCase cases[] = {
      {"2049:131", true},
      {"18446744073709551615:131", false},  // the largest device, but not this one
      {"2049:1310", false},                 // another inode
      {"204:131", false},                   // another device
      {"2049:131\n", false},                // trailing bytes
      {" 2049:131", false},                 // leading blank
      {"2049:", false},                     // no inode
      {":131", false},                      // no device
      {"2049:131:7", false},                // a third field
      {"2049-131", false},                  // no colon
      {"", false},
      {"+2049:131", false},
      {"18446744073709551616:131", false},  // past 64 bits
  };
  for (const StreamCase& c : cases) {
    EXPECT_EQ(NamesStream(c.value, 2049, 131), c.names_it) << "'" << c.value << "'";
  }
  EXPECT_TRUE(NamesStream("18446744073709551615:0", 18446744073709551615ULL, 0));
  // An empty number is no number, not 0.
  EXPECT_FALSE(NamesStream("44:", 44, 0));
  EXPECT_FALSE(NamesStream(":0", 0, 0));
}

}  // namespace
