#include "report_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ForNotepad(const std::string& report) {
  std::string out(report.size() * 3, '\0');
  out.resize(ReportForNotepad(report, out.data()));
  return out;
}

TEST(ReportText, BulletsBecomeSquaresAndOtherBytesUtf8) {
  struct Case {
    const char* what;
    std::string report;
    std::string shown;
  };
  const Case cases[] = {
      {"plain lines", "QUORVAL v0.01\r\n\r\n\xFE Done.\r\n",
       "QUORVAL v0.01\r\n\r\n\xE2\x96\xA0 Done.\r\n"},
      {"a UTF-8 name stays", "\xFE Username  : Jos\xC3\xA9\r\n",
       "\xE2\x96\xA0 Username  : Jos\xC3\xA9\r\n"},
      {"an ANSI name is read as code page 1252", "\xFE Username  : Jos\xE9 \x80\r\n",
       "\xE2\x96\xA0 Username  : Jos\xC3\xA9 \xE2\x82\xAC\r\n"},
      {"a byte 254 inside a line is a letter, not a bullet", "\xFE name \xFE\r\n",
       "\xE2\x96\xA0 name \xC3\xBE\r\n"},
      {"a byte 1252 lacks", "\xFE \x81\r\n", "\xE2\x96\xA0 ?\r\n"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ForNotepad(c.report), c.shown) << c.what;
}

TEST(ReportText, TheOutcomeIsTheLastBulletLineBeforeDone) {
  const std::string opening =
      "QUORVAL v0.01 - x\r\n\r\n\xFE Running at: pc (192.0.2.1)\r\n\xFE Username  : demo\r\n";
  EXPECT_EQ(
      OutcomeLine(opening +
                    "\xFE Nothing sent: no account is set: there is no quorval.ini in C:\\x\r\n"
                    "\xFE Done.\r\n"),
      "Nothing sent: no account is set: there is no quorval.ini in C:\\x");
  // A note on standard error between them has no bullet.
  EXPECT_EQ(OutcomeLine(opening + "\xFE Contacting: h\r\n\xFE Server returned \"Bad\"\r\n"
                                    "quorval.exe: the state could not be kept\r\n\xFE Done.\r\n"),
            "Server returned \"Bad\"");
  EXPECT_EQ(OutcomeLine("QUORVAL v0.01 - x\r\n\r\n"), "");
  EXPECT_EQ(OutcomeLine(""), "");
  // An update's line and a quiet run's are told apart.
  EXPECT_TRUE(SaysNothingSent("Nothing sent: the address is unchanged since the update at x"));
  EXPECT_FALSE(SaysNothingSent("Server returned \"Updated successfully\""));
  EXPECT_FALSE(SaysNothingSent("Nothing sent"));
}

}  // namespace
