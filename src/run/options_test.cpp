#include "run/options.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"

namespace {

// Every key the reader knows is one the usage names, in the table's order.
TEST(Usage, NamesEveryKeyOfTheSettingsTable) {
  const std::string line(UsageKeysLine().View());
  EXPECT_EQ(line.rfind("quorval.ini here: ", 0), 0U) << line;
  std::size_t after = 0;
  for (const SettingsKey& known : kSettingsKeys) {
    const std::size_t at = line.find(std::string(known.Key()), after);
    ASSERT_NE(at, std::string::npos) << known.Key() << " is not in: " << line;
    after = at + known.Key().size();
  }
}

}  // namespace
