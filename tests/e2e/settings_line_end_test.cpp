// Settings files as people write them, with whatever line ends their tools
// use: the account name stays alone on its report line, the password goes
// into its own field of the request and nowhere else.
#include <string>
#include <vector>

#include "service_fixture.h"

namespace {

const std::string kPassword = "s3cret-pw";

struct SettingsCase {
  const char* what;
  std::string settings;
};

TEST_F(ServiceTest, EveryLineEndKeepsThePasswordInItsOwnField) {
  accounts_.Add("alice", kPassword);
  const SettingsCase cases[] = {
      {"LF alone", "username: alice\npassword: s3cret-pw\nuseip#: 0\n"},
      {"CR alone", "username: alice\rpassword: s3cret-pw\r"},
      {"CR LF", "username: alice\r\npassword: s3cret-pw\r\n"},
      {"mixed", "username: alice\npassword: s3cret-pw\r\nuseip#: 0\r"},
      {"LF CR", "username: alice\n\rpassword: s3cret-pw\n\r"},
      {"password first, no last line end", "password: s3cret-pw\nusername: alice"},
      {"after a long comment",
       "; " + std::string(300, 'c') + "\nusername: alice\npassword: s3cret-pw\n"},
      {"a here-document with a blank line", "username: alice\n\npassword: s3cret-pw\n\n"},
  };
  for (const SettingsCase& c : cases) {
    const RunResult result = RunAgainst({}, c.settings);
    ASSERT_EQ(lines_.size(), 9U) << c.what << "\n" << result.out;
    EXPECT_EQ(lines_[3], kBullet + "Username  : alice") << c.what;
    EXPECT_EQ(request_, ExpectedRequest("alice", kPassword)) << c.what;
    EXPECT_EQ(lines_[7], kBullet + "Server returned \"Updated successfully\"") << c.what;
    for (const std::string& stream : {result.out, result.err}) {
      EXPECT_EQ(stream.find("s3cret"), std::string::npos) << c.what << "\n" << stream;
    }
  }
}

}  // namespace
