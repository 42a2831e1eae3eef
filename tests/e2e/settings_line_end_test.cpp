// Settings files as people write them, with whatever line ends their tools
// use: the account name stays alone on its report line, the password goes
// into its own field of the request and nowhere else.
#include <sys/stat.h>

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
      {"Notepad's UTF-8 with BOM", "\xEF\xBB\xBFusername: alice\r\npassword: s3cret-pw\r\n"},
      {"no blank after the colons", "username:alice\npassword:s3cret-pw\n"},
      {"tabs after the colons", "username:\talice\npassword:\ts3cret-pw\n"},
      {"comments", "# written by hand: see README\n; another: one\nusername: alice\npassword: s3cret-pw\n"},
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
    EXPECT_EQ(WithoutAddressNote(result.err), "") << c.what;
  }
}

// Blanks and quotes around the account are invisible in the report, and the
// service answers "Unknown username" or "Incorrect password entered" for
// them: one line on standard error names each, never its value, and the
// value is sent as written, since a password may end with a blank.
TEST_F(ServiceTest, TheAccountsBlanksAndQuotesAreNamedAndSentAsWritten) {
  const struct {
    const char* what;
    std::string settings;
    std::string user;      // as sent, encoded
    std::string password;  // as sent, encoded
    std::vector<std::string> named;
  } cases[] = {
      {"a trailing blank", "username: alice \r\npassword: " + kPassword + "\r\n", "alice%20", kPassword,
       {"quorval.ini line 1: the username ends with a blank, which is sent as part of it"}},
      {"a password in quotes", "username: alice\r\npassword: \"" + kPassword + "\"\r\n", "alice",
       "%22" + kPassword + "%22", {"quorval.ini line 2: the password stands in quotes, which are sent as part of it"}},
      {"a tab in front, each key once", "username:\t\talice\r\npassword: " + kPassword + "\t\r\n", "%09alice",
       kPassword + "%09",
       {"quorval.ini line 1: the username begins with a tab, which is sent as part of it",
        "quorval.ini line 2: the password ends with a tab, which is sent as part of it"}},
  };
  for (const auto& c : cases) {
    const RunResult result = RunAgainst({}, c.settings);
    EXPECT_EQ(request_, ExpectedRequest(c.user, c.password)) << c.what;
    std::vector<std::string> notes;
    ASSERT_TRUE(SplitLines(WithoutAddressNote(result.err), notes, "\n")) << result.err;
    ASSERT_EQ(notes.size(), c.named.size()) << c.what << "\n" << result.err;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].substr(notes[i].find(": ") + 2), c.named[i]) << c.what;
    }
    EXPECT_EQ(result.err.find(kPassword), std::string::npos) << result.err;
  }
}

// An INI file, the natural thing to write in a file called .ini, sets
// nothing: standard error names each line that is no comment, by its number
// and its key, and never the value, which may be the password.
TEST_F(ServiceTest, ALineThatSetsNothingIsNamedButNeverItsValue) {
  const RunResult result = RunAgainst(
      {}, "[account]\r\nusername = alice\r\npassword = s3cret-pw\r\nPassword: s3cret-pw\r\n# a: comment\r\n"
          "user\x7Fname: s3cret\r\n");
  ASSERT_EQ(lines_.size(), 9U) << result.out;
  EXPECT_EQ(lines_[3], kBullet + "Username  : ");
  std::vector<std::string> notes;
  ASSERT_TRUE(SplitLines(WithoutAddressNote(result.err), notes, "\n")) << result.err;
  ASSERT_EQ(notes.size(), 5U) << result.err;
  // A byte a terminal would act on is shown as '?'.
  EXPECT_NE(notes[4].find(": quorval.ini line 6 sets nothing: \"user?name\" is no key; "), std::string::npos)
      << notes[4];
  for (int line = 1; line <= 3; ++line) {
    EXPECT_NE(notes[line - 1].find(": quorval.ini line " + std::to_string(line) + " sets nothing: it has no colon; "),
              std::string::npos)
        << notes[line - 1];
  }
  EXPECT_NE(notes[3].find(": quorval.ini line 4 sets nothing: \"Password\" is no key; "), std::string::npos)
      << notes[3];
  for (const std::string& stream : {result.out, result.err, request_}) {
    EXPECT_EQ(stream.find("s3cret"), std::string::npos) << stream;
  }
}

// A settings file others can read holds the password for them: the run says
// so, with the file's whole mode, its set-id and sticky digit included
// (Windows leaves it to the profile's rights).
TEST_F(ServiceTest, ASettingsFileOthersCanReadIsNamed) {
  struct Case {
    mode_t mode;
    std::string shown;
  };
  for (const Case& c : {Case{0644, "0644"}, Case{04644, "4644"}, Case{02640, "2640"}, Case{01604, "1604"}}) {
    WorkDirectory directory;
    directory.WriteSettings(kDemo);
    if (!TargetIsWindows()) {
      ASSERT_EQ(::chmod((directory.Path() + "/quorval.ini").c_str(), c.mode), 0);
    }
    const RunResult result = RunIn(directory, {});
    ASSERT_EQ(lines_.size(), 9U) << result.out;
    const std::string note = "quorval.ini can be read by others than its owner (mode " + c.shown +
                             "), and it holds the password: chmod 600 quorval.ini\n";
    EXPECT_EQ(WithoutAddressNote(result.err).find(note) != std::string::npos, !TargetIsWindows()) << result.err;
    EXPECT_EQ(result.err.find("demo-password"), std::string::npos);
    if (TargetIsWindows()) break;
  }
}

}  // namespace
